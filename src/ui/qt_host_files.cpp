#include "ui/qt_host_files.h"

#include <algorithm>

#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QTreeView>
#include <QImage>
#include <QMimeData>
#include <QRegularExpression>

#include "core/fast_dib.h"
#include "io/image_files.h"
#include "core/qt_text.h"

namespace QtHostFiles {

namespace {

// The file list's names with their whole text as the tip, for a name
// shortened to the column.
class WholeNameTips : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::ToolTipRole && index.column() == 0) return QIdentityProxyModel::data(index, Qt::DisplayRole);
        return QIdentityProxyModel::data(index, role);
    }
};

}  // namespace

void ShowFileColumnsWhole(QFileDialog& dialog) {
    // The toolkit's own dialog (where no desktop dialog is used) opens with
    // narrow columns that cut sizes and dates ("181...tes"): each column but
    // the name takes its contents' width, the name the rest.
    auto* view = dialog.findChild<QTreeView*>("treeView");
    if (!view) return;
    // A name longer than its column is shortened in its middle, so its
    // start and its extension show, and is whole in its tip.
    dialog.setProxyModel(new WholeNameTips(&dialog));
    QHeaderView* header = view->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int column = 1; column < header->count(); ++column)
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    view->setTextElideMode(Qt::ElideMiddle);
    if (auto* list = dialog.findChild<QAbstractItemView*>("listView")) list->setTextElideMode(Qt::ElideMiddle);
    dialog.resize(std::max(dialog.width(), 760), std::max(dialog.height(), 460));
}

// For example "JPG,BMP(*.jpg,*.bmp)|*.jpg;*.bmp" splits into two parts: the first is cut back to
// "JPG,BMP", the second becomes "*.jpg *.bmp", and the result is "JPG,BMP (*.jpg *.bmp)".
QStringList NameFilters(std::string_view filter) {
    const QStringList parts = QText(filter).split('|');
    QStringList out;
    // Descriptions and patterns alternate. The i + 1 test drops a last description without
    // patterns, and an empty filter, which splits into one empty part, gives an empty list.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString text = parts[i].trimmed();
        // "JPG,BMP,GIF(*.jpg,*.bmp,*.gif)": Qt would read the bracket as the patterns.
        if (text.endsWith(')') && text.contains('(')) text = text.left(text.lastIndexOf('(')).trimmed();
        QString patterns = parts[i + 1];
        patterns.replace(';', ' ');
        out << text + " (" + patterns + ")";
    }
    return out;
}

std::optional<std::string> AskOpenFileName(QWidget* parent, std::string_view caption, std::string_view folder,
                                           std::string_view filter) {
    QFileDialog dialog(parent, QText(caption), QText(folder));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(NameFilters(filter));
    ShowFileColumnsWhole(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return StdText(dialog.selectedFiles().first());
}

std::optional<std::string> AskSaveFileName(QWidget* parent, std::string_view caption, std::string_view folder,
                                           std::string_view filter, std::string_view defaultExtension) {
    QFileDialog dialog(parent, QText(caption), QText(folder));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(NameFilters(filter));
    dialog.setDefaultSuffix(QText(defaultExtension));
    ShowFileColumnsWhole(dialog);
    // A type of one extension chosen in the dialog ("PNG (*.png)") gives a
    // name typed without an extension that extension, not the default one.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog, defaultExtension](const QString& chosen) {
                         static const QRegularExpression single(R"(\(\*\.([A-Za-z0-9]+)\)$)");
                         const QRegularExpressionMatch m = single.match(chosen);
                         dialog.setDefaultSuffix(m.hasMatch() ? m.captured(1) : QText(defaultExtension));
                     });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return StdText(dialog.selectedFiles().first());
}

bool ClipboardHasPicture() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasImage();
}

bool ClipboardPicture(TFastDIB& picture) {
    if (!ClipboardHasPicture()) return false;
    const QImage image = QGuiApplication::clipboard()->image();
    // CheckPictureSize answers with a text, and an empty one means the size is accepted.
    if (image.isNull() || !CheckPictureSize(image.width(), image.height()).empty()) return false;
    TFastDIB taken;
    if (!SurfaceFromImage(taken, image)) return false;
    picture = std::move(taken);
    return true;
}

void SetClipboardPicture(const TFastDIB& picture) { QGuiApplication::clipboard()->setImage(SurfaceToImage(picture)); }

}  // namespace QtHostFiles
