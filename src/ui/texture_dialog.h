#pragma once
// TfTexture: the texture dialog of Map Texture, a view over TextureModel.

#include <functional>

#include <QDialog>
#include <QString>

class ElidingLabel;
class QLabel;
class QPushButton;
class TextureModel;

class TfTexture : public QDialog {
    Q_OBJECT
public:
    explicit TfTexture(QWidget* parent = nullptr);
    // Shows the model's texture, runs the dialog; true on OK.  The texture
    // chosen stays in the model either way.
    bool Run(TextureModel& model);

    // The file chooser and the error box; tests replace them.
    std::function<QString(QWidget*)> chooseFile;
    std::function<void(QWidget*, const QString&)> showError;

    QPushButton* LoadButton() { return bLoadTexur_; }
    QPushButton* BufferButton() { return bUseBufr_; }
    QLabel* Picture() { return imTexture_; }

private:
    void bLoadTexurClick();
    void bUseBufrClick();
    void ShowModel();

    TextureModel* model_ = nullptr;
    QLabel* imTexture_ = nullptr;
    ElidingLabel* lblSource_ = nullptr;
    QPushButton* bLoadTexur_ = nullptr;
    QPushButton* bUseBufr_ = nullptr;
};
