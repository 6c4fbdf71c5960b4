#pragma once
// Map Texture, Marble and Plasma Cloud as whole commands on the working
// document, with the values they are given (from the store, through the
// dispatch).  True when the picture changed; false
// when the texture dialog was cancelled or a value was refused (then
// nothing changed and no undo snapshot was taken).  The log line is the
// dispatch's.

#include <cstdint>

#include <optional>
#include <string>

class WorkingDocument;
class TextureModel;

// The brightness factor is EffectVals[28] / 10; the texture dialog is shown
// first (`texture`, the current texture kept between runs).
bool MapTextureRoutine(WorkingDocument& doc, TextureModel& model, std::int32_t brightness);
// Graininess EffectVals[29], turbulence TurbVal, scale ScaleVal.
bool MarbleRoutine(WorkingDocument& doc, std::int32_t graininess, float scale, std::int32_t turbulence);
// Graininess EffectVals[52].
bool PlasmaCloudRoutine(WorkingDocument& doc, std::int32_t graininess);

// The refusals, as the text to show.
std::optional<std::string> MarbleTurbulenceError(int turbulence);
std::optional<std::string> TextureSizeError(int textureWidth, int textureHeight, int width, int height);
