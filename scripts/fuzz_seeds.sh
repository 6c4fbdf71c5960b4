#!/bin/sh
# Makes the seed corpus of the fuzz targets: small pictures written by the
# program itself in every format it saves, the BMP test files of tests/data,
# and settings files in the shapes the program writes and meets.
# Usage: scripts/fuzz_seeds.sh OUTDIR TESSELLOR
set -e
out=$1
cli=$2
[ -n "$out" ] && [ -x "$cli" ] || { echo "usage: $0 OUTDIR TESSELLOR" >&2; exit 2; }
cd "$(dirname "$0")/.."
for t in bmp jpeg gif png webp tiff tga settings logline replay set settings_effects; do mkdir -p "$out/$t"; done

# Pictures: 1 x 1 to 16 x 16, flat and many-coloured, in each format.  A
# format this build cannot write is skipped.
for ext in bmp jpg gif png webp; do
    case $ext in jpg) dir=jpeg ;; *) dir=$ext ;; esac
    for size in 1x1 3x3 5x5 16x16 17x3; do
        "$cli" apply "black:$size" "$out/$dir/black-$size.$ext" 41 >/dev/null 2>&1 || true
        "$cli" apply "black:$size" "$out/$dir/rainbow-$size.$ext" rainbow >/dev/null 2>&1 || true
    done
    "$cli" apply black:5x5 "$out/$dir/wheel.$ext" color-wheel 23 >/dev/null 2>&1 || true
done
# Cut-short pictures: the first half of each.
for f in "$out"/jpeg/rainbow-16x16.jpg "$out"/gif/rainbow-16x16.gif "$out"/bmp/rainbow-5x5.bmp; do
    [ -f "$f" ] || continue
    n=$(wc -c < "$f")
    head -c $((n / 2)) "$f" > "${f%.*}-cut.${f##*.}"
done
# The formats the program reads but does not write, made by hand: a 2 x 2
# uncompressed RGB TIFF, a 3 x 2 TGA and a run-length coded 4 x 1 TGA.
printf '\111\111\052\000\010\000\000\000\012\000\000\001\003\000\001\000\000\000\002\000\000\000\001\001\003\000\001\000\000\000\002\000\000\000\002\001\003\000\003\000\000\000\206\000\000\000\003\001\003\000\001\000\000\000\001\000\000\000\006\001\003\000\001\000\000\000\002\000\000\000\021\001\004\000\001\000\000\000\214\000\000\000\025\001\003\000\001\000\000\000\003\000\000\000\026\001\003\000\001\000\000\000\002\000\000\000\027\001\004\000\001\000\000\000\014\000\000\000\034\001\003\000\001\000\000\000\001\000\000\000\000\000\000\000\010\000\010\000\010\000\377\000\000\000\377\000\000\000\377\377\377\377' > "$out/tiff/rgb-2x2.tif"
printf '\000\000\002\000\000\000\000\000\000\000\000\000\003\000\002\000\030\040\000\001\002\003\004\005\006\007\010\011\012\013\014\015\016\017\020\021' > "$out/tga/rgb-3x2.tga"
printf '\000\000\012\000\000\000\000\000\000\000\000\000\004\000\001\000\030\040\203\012\024\036' > "$out/tga/rle-4x1.tga"
# The project's BMP test files.
cp tests/data/bmpsuite/g/*.bmp tests/data/bmpsuite/q/*.bmp tests/data/bmpsuite/b/*.bmp "$out/bmp/" 2>/dev/null || true

# Settings files.
s=$out/settings
printf '[EffectVals]\nEffectVals6=250\nEffectVals18=100\nUDPeakVal=3\nFishVal=0.75\nTurbVal=120\nHytBm=1\n\n[MainForm]\nTop=1\nLeft=196\nWidth=541\nHeight=445\nPenStyle=11\nDefault Directory=/home/user/\nSaveDlg=1\nSaveWithLog=0\nStatus=1\nUndoLevels=15\nJPGComp=90\n\n[ToolBox]\nTop=1\nLeft=3\nPen Color=0\nBrush Color=16777215\nPen Size=2\n\n[Filter]\ne1=2\ne2=1\ne3=1\ne4=1\ne5=-3\ne6=-1\ne7=1\ne8=-1\ne9=-1\neDiv=1\n' > "$s/written.ini"
printf '\357\273\277[EffectVals]\r\nEffectVals6=250\r\n[MainForm]\r\nTop=2147483647\r\nLeft=-2147483648\r\nWidth=2147483647\r\nHeight=0\r\nStatus=3\r\n' > "$s/bom-crlf-extremes.ini"
printf '\357\273\277\357\273\277[EffectVals]\nEffectVals6=1\n[mainform]\n top = 5 \n;comment\n[Broken\nkey=value\n[ToolBox]\nPen Color=-1\nPen Size=abc\n' > "$s/two-marks-odd-lines.ini"
printf '[EffectVals]\nEffectVals6=0\nUDPeakVal=1e309\nScaleVal=nan\nWvPhsVal=99999999999\n[MainForm]\nUndoLevels=-5\n' > "$s/absent-and-out-of-range.ini"
# Logs: written by the command line itself, a few commands each, and lines
# of every kind the drawing tools, the designers and the file commands log.
l=$out/logline
"$cli" apply --log "$l/effects.txt" black:8x8 "$l/x.bmp" negative twist 41 rainbow >/dev/null 2>&1 || true
"$cli" apply --log "$l/named.txt" black:8x8 "$l/x.bmp" four-way-flip edge-merge-8 copy-to-buffer paste-buffer >/dev/null 2>&1 || true
rm -f "$l/x.bmp"
printf 'Log starts  - current Gradient: Width 4, Height 3, Gradient vertical centre, From Color R: 0 G: 0 B: 128, To Color R: 0 G: 255 B: 255, Angle 0\r\nEllipse from X 1 Y 1, To X 5 Y 4, Pen Size 2, Pen Color R: 1 G: 2 B: 3, Brush Color R: 4 G: 5 B: 6, Filled\r\nFloodFill at location X 2 Y 2, Brush Color R: 9 G: 9 B: 9\r\nText Tool, Font Sans, Size 8, Color R: 0 G: 0 B: 0, Style Bold "two\r\nlines" , Location X 1 Y 1\r\nSelect Area From Left 0 Top 0, Right 3 Bottom 3, Copy to Buffer\r\nPaste Buffer to Image\r\nMultiGradient,  Width 100, Height 20, Back Color R: 0 G: 0 B: 0, Left Color R: 255 G: 0 B: 0, Right Color R: 0 G: 0 B: 255, Left Position 10, Right Position 50\r\nUnDo\r\nReplay Log inner.txt\r\nOpen File pic.bmp\r\n' > "$l/tools.txt"
cp "$l"/*.txt "$out/replay/"
# --set values: the first byte chooses the effect.
printf '\022EffectVals18=70\nEffectVals6=250' > "$out/set/twist.txt"
printf '\065SBlurReps=3\nUDSBlurSelf=2' > "$out/set/stretch.txt"
printf '\015WhPchVal=-0.5\nFishVal=0.75\nNovaX=7' > "$out/set/named.txt"
# Settings files driving an effect: the first byte chooses it.
for f in "$s"/*.ini; do
    { printf '\022'; cat "$f"; } > "$out/settings_effects/$(basename "$f")"
done
echo "seeds in $out: $(find "$out" -type f | wc -l) files"
