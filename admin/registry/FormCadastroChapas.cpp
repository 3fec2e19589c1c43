/*
 * Edits one slate in a modal registry window. The constructor builds the widgets, then FormCreate
 * sizes the window, fills the fields from the row of id_ and shows the picture named by the loaded
 * description. Save checks that both fields are filled and pass the slate rules, copies them into
 * chapa_ through GetRegisterForm, and closes the window with accept only when RegistrySave::Store
 * succeeds. The two picture buttons act on img/<description>.png at once, apart from Save: one
 * copies a chosen PNG over it, the other deletes it.
 */
#include "admin/registry/FormCadastroChapas.h"

#include "admin/registry/RegistryFields.h"
#include "admin/registry/RegistrySave.h"
#include "core/LibMessages.h"
#include "core/MessageDialog.h"
#include "core/OwnerOnlyFiles.h"
#include "data/CRUDChapa.h"
#include "data/ModelChapa.h"
#include "data/RegistrationRules.h"
#include "widgets/EventGuard.h"
#include "widgets/FieldsConfigure.h"
#include "widgets/FontDefault.h"
#include "widgets/FormsConfigure.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int DesignedHeight = 446;
constexpr int DesignedWidth = 424;
constexpr int PictureSize = 131;

QPushButton* NewButton(const QString& name, const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setMinimumWidth(96);
    // With auto-default off, these buttons never become the dialog's default button, so pressing
    // Enter in a field does not press them.
    button->setAutoDefault(false);
    return button;
}

// Replaces the target only once the whole picture is written; a missing folder is not created.
bool CopyPicture(const QString& source, const QString& target) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    // The whole picture is held in memory and handed to Replace in one piece. Replace's error text
    // is dropped, so the caller only learns true or false.
    const QByteArray picture = in.readAll();
    in.close();
    QString ignored;
    return OwnerOnlyFiles::Replace(target, picture, &ignored);
}

} // namespace

TFormCadastroChapas::TFormCadastroChapas(QWidget* owner, qint32 id, bool insert)
    : TFormCadastroPadrao(owner), id_(id), insert_(insert),
      chapa_(std::make_shared<TModelChapa>()) {
    setObjectName(QStringLiteral("FormCadastroChapas"));
    BuildControls();
    EventGuard::Run([this] { FormCreate(); });
}

TFormCadastroChapas::~TFormCadastroChapas() = default;

std::shared_ptr<IFormExibir> TFormCadastroChapas::New(QWidget* owner, qint32 id, bool insert) {
    return FormExibir::Share<IFormExibir>(new TFormCadastroChapas(owner, id, insert));
}

QString TFormCadastroChapas::PictureFile(const QString& descricao) {
    // A separator in the description would lead the file out of "img".
    if (descricao.contains(QLatin1Char('/')) || descricao.contains(QLatin1Char('\\')))
        return QString();
    // Example: "Chapa 1" gives "<current folder>/img/Chapa 1.png", and "a/b" gives an empty
    // string. A bare ".." yields "img/...png", which is still a file inside img because no
    // separator can appear.
    return QDir::current().filePath(QStringLiteral("img/") + descricao + QStringLiteral(".png"));
}

void TFormCadastroChapas::BuildControls() {
    QWidget* panel = FieldsPanel();
    QGridLayout* grid = RegistryFields::NewGrid(panel);

    idEdit_ = RegistryFields::NewIdEdit(panel);
    descriptionEdit_ = RegistryFields::NewEdit(QStringLiteral("EditDESCRICAO"), 30, panel);
    numberEdit_ = RegistryFields::NewEdit(QStringLiteral("EditNUMERO"), 2, panel);

    picture_ = new QLabel(panel);
    picture_->setObjectName(QStringLiteral("Image1"));
    // The label keeps a fixed 131-pixel square, and LoadPicture scales every picture into its
    // contents rectangle, which lies inside the box frame.
    picture_->setFixedSize(PictureSize, PictureSize);
    picture_->setFrameShape(QFrame::Box);
    picture_->setAlignment(Qt::AlignCenter);
    picture_->setStyleSheet(QStringLiteral("QLabel#Image1 { background: white; }"));
    choosePictureButton_ =
        NewButton(QStringLiteral("BitBtnCarregar"), QStringLiteral("Carregar"), panel);
    removePictureButton_ =
        NewButton(QStringLiteral("BitBtnLimpar"), QStringLiteral("Limpar"), panel);
    auto* pictureButtons = new QVBoxLayout();
    pictureButtons->setContentsMargins(6, 0, 0, 0);
    pictureButtons->addWidget(choosePictureButton_);
    pictureButtons->addWidget(removePictureButton_);
    pictureButtons->addStretch(1);
    auto* picture = new QHBoxLayout();
    picture->addWidget(picture_);
    picture->addLayout(pictureButtons);
    picture->addStretch(1);

    RegistryFields::Add(grid, QStringLiteral("ID"), idEdit_, 0, 0);
    RegistryFields::Add(grid, QStringLiteral("Descrição"), descriptionEdit_, 1, 0, 2);
    RegistryFields::Add(grid, QStringLiteral("Número"), numberEdit_, 2, 0);
    auto* pictureCaption = new QLabel(
        QStringLiteral("Imagem (utilizar de preferência tamanho 256 x 256 px no formato PNG)"),
        panel);
    pictureCaption->setWordWrap(true);
    pictureCaption->setContentsMargins(0, 10, 0, 2);
    // Rows 3 to 5 stay empty. The caption and picture sit in rows 6 and 7, and row 8 takes the
    // spare height so they stay close to the fields.
    grid->addWidget(pictureCaption, 6, 0, 1, 2);
    grid->addLayout(picture, 7, 0, 1, 2);
    grid->setRowStretch(8, 1);
    grid->setColumnStretch(1, 1);
    setTabOrder(descriptionEdit_, numberEdit_);
    setTabOrder(numberEdit_, choosePictureButton_);
    setTabOrder(choosePictureButton_, removePictureButton_);

    // The dialog is created once and kept. It is Qt's own dialog rather than the platform's, and
    // it accepts a single existing .png file.
    pictureDialog_ = new QFileDialog(this);
    pictureDialog_->setObjectName(QStringLiteral("OpenDialog1"));
    pictureDialog_->setOption(QFileDialog::DontUseNativeDialog);
    pictureDialog_->setFileMode(QFileDialog::ExistingFile);
    pictureDialog_->setNameFilter(QStringLiteral("Imagem da chapa (*.png)"));

    EventGuard::Connect(choosePictureButton_, &QPushButton::clicked, this,
                        [this](bool) { ChoosePicture(); });
    EventGuard::Connect(removePictureButton_, &QPushButton::clicked, this,
                        [this](bool) { RemovePicture(); });
}

void TFormCadastroChapas::FormCreate() {
    TFormsConfigure::New()->ConfigureForm(this, *TFontDefault::NewHouse(),
                                          QStringLiteral("Cadastro Chapas / Candidatos"),
                                          DesignedHeight, DesignedWidth, TBorderStyle::ToolWindow);
    // GetRegisterDB must run first, since LoadPicture finds the picture by the description that
    // GetRegisterDB fills in.
    GetRegisterDB();
    LoadPicture();
}

void TFormCadastroChapas::GetRegisterDB() {
    RegistrySave::Guarded(QStringLiteral("GetRegisterDB"), LibMessages::ms_get_register, [this] {
        const std::shared_ptr<ICRUDChapa> crud = TCRUDChapa::New(this);
        crud->Read(id_);
        const DataSet row = crud->GetDataSet();
        if (row.IsEmpty())
            return;
        idEdit_->setText(row.FieldByName(QStringLiteral("ID")));
        descriptionEdit_->setText(row.FieldByName(QStringLiteral("DESCRICAO")));
        numberEdit_->setText(row.FieldByName(QStringLiteral("NUMERO")));
    });
}

void TFormCadastroChapas::GetRegisterForm() {
    RegistrySave::Guarded(QStringLiteral("GetRegisterForm"), LibMessages::ms_get_register_form,
                          [this] {
                              chapa_->DESCRICAO = descriptionEdit_->text();
                              chapa_->NUMERO = numberEdit_->text();
                          });
}

void TFormCadastroChapas::Save() {
    const std::shared_ptr<IFieldsConfigure> fields = TFieldsConfigure::New();
    // Both fields are checked in one chain, and HasEmptyField stops the save if either was empty,
    // before any slate rule is consulted.
    fields->ValidateNotEmpty(descriptionEdit_).ValidateNotEmpty(numberEdit_);
    if (fields->HasEmptyField())
        return;
    // The slate must be one the booth can show and count.
    const auto refuse = [](const QString& problem, QLineEdit* field) {
        if (problem.isEmpty())
            return false;
        TMessageDialog::New()->ShowWarning(problem);
        field->setFocus(Qt::OtherFocusReason);
        return true;
    };
    // The || stops at the first refusal, so the number is checked before the description and only
    // one warning shows, with focus on that field. A new slate passes 0 to the number rule, and an
    // edited one passes its own ID.
    if (refuse(RegistrationRules::SlateNumberProblem(numberEdit_->text(), insert_ ? 0 : id_),
               numberEdit_) ||
        refuse(RegistrationRules::SlateDescriptionProblem(descriptionEdit_->text()),
               descriptionEdit_))
        return;
    // The fields are copied into chapa_, the model that TCRUDChapa::New receives next.
    GetRegisterForm();
    // The window closes with accept only when Store reports success. Otherwise it stays open with
    // the typed values.
    if (RegistrySave::Store(*TCRUDChapa::New(chapa_), RegistryPhase::Registry::Slates, insert_,
                            id_))
        accept();
}

void TFormCadastroChapas::LoadPicture() {
    const QString file = PictureFile(descriptionEdit_->text());
    if (file.isEmpty() || !QFileInfo::exists(file))
        return;
    const QPixmap picture(file);
    // Scaling keeps the aspect ratio. A 256 x 256 PNG becomes a square filling the label's
    // contents, while a 512 x 256 one fills the width at half that height. A file that cannot be
    // decoded gives a null pixmap and leaves the label unchanged.
    if (!picture.isNull())
        picture_->setPixmap(picture.scaled(picture_->contentsRect().size(), Qt::KeepAspectRatio,
                                           Qt::SmoothTransformation));
}

void TFormCadastroChapas::ChoosePicture() {
    // Both fields must be filled. The description then names the copy.
    if (descriptionEdit_->text().isEmpty() || numberEdit_->text().isEmpty()) {
        TMessageDialog::New()->ShowInformation(
            QStringLiteral("Precisa digitar um nome e o número da chapa!"));
        return;
    }
    pictureDialog_->setDirectory(QDir::current().filePath(QStringLiteral("exemplo")));
    if (FormExibir::RunModal(pictureDialog_) != QDialog::Accepted)
        return;
    const QStringList chosen = pictureDialog_->selectedFiles();
    // The target comes from the description as typed now, not as stored, so a renamed slate gets
    // its file under the new name.
    const QString target = PictureFile(descriptionEdit_->text());
    // A picture that cannot be copied leaves the old one, without a message.
    if (chosen.isEmpty() || target.isEmpty() || !CopyPicture(chosen.first(), target))
        return;
    LoadPicture();
}

void TFormCadastroChapas::RemovePicture() {
    // The label is cleared even when there is no file. The file is deleted at once, without
    // waiting for Save, and a failed remove is not reported.
    picture_->clear();
    const QString file = PictureFile(descriptionEdit_->text());
    if (!file.isEmpty() && QFileInfo::exists(file))
        QFile::remove(file);
}
