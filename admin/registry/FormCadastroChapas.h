#pragma once

#include "forms/FormCadastroPadrao.h"
#include "widgets/FormExibir.h"

#include <QString>
#include <QtGlobal>
#include <memory>

class QFileDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class TModelChapa;

// One slate: description, number and picture. The picture is the file "img/<description>.png"
// in the installation folder, found by the description alone.
class TFormCadastroChapas : public TFormCadastroPadrao, public IFormExibir {
    Q_OBJECT

public:
    // id 0 with insert for a new slate; a stored slate's ID without insert to edit it.
    TFormCadastroChapas(QWidget* owner, qint32 id, bool insert);
    ~TFormCadastroChapas() override;

    static std::shared_ptr<IFormExibir> New(QWidget* owner, qint32 id, bool insert);
    int Exibir() override { return ShowModal(); }

    // The picture file of a description, in the working folder; empty for a description that
    // cannot name a file inside "img".
    static QString PictureFile(const QString& descricao);

    void FormCreate();
    void GetRegisterDB();
    void GetRegisterForm();
    void Save() override;
    // Chooses a picture among the samples and keeps a copy under the slate's description.
    void ChoosePicture();
    // Clears the picture and deletes its file.
    void RemovePicture();

private:
    void BuildControls();
    // Shows the picture of the description typed, when it has one.
    void LoadPicture();

    qint32 id_;
    bool insert_;
    std::shared_ptr<TModelChapa> chapa_;

    QLineEdit* idEdit_ = nullptr;
    QLineEdit* descriptionEdit_ = nullptr;
    QLineEdit* numberEdit_ = nullptr;
    QLabel* picture_ = nullptr;
    QPushButton* choosePictureButton_ = nullptr;
    QPushButton* removePictureButton_ = nullptr;
    QFileDialog* pictureDialog_ = nullptr;
};
