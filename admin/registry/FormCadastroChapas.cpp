#include "admin/registry/FormCadastroChapas.h"

#include "admin/registry/RegistryFields.h"
#include "admin/registry/RegistrySave.h"
#include "core/LibMessages.h"
#include "core/MessageDialog.h"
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
#include <QSaveFile>
#include <QVBoxLayout>

namespace {

constexpr int DesignedHeight = 446;
constexpr int DesignedWidth = 424;
constexpr int PictureSize = 131;

QPushButton* NewButton(const QString& name, const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setMinimumWidth(96);
    button->setAutoDefault(false);
    return button;
}

// Replaces the target only once the whole picture is written; a missing folder is not created.
bool CopyPicture(const QString& source, const QString& target) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray picture = in.readAll();
    in.close();
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    return out.write(picture) == picture.size() && out.commit();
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
    return QDir::current().filePath(QStringLiteral("img/") + descricao + QStringLiteral(".png"));
}

void TFormCadastroChapas::BuildControls() {
    QWidget* panel = FieldsPanel();
    QGridLayout* grid = RegistryFields::NewGrid(panel);

    EditID = RegistryFields::NewIdEdit(panel);
    EditDESCRICAO = RegistryFields::NewEdit(QStringLiteral("EditDESCRICAO"), 30, panel);
    EditNUMERO = RegistryFields::NewEdit(QStringLiteral("EditNUMERO"), 2, panel);

    Image1 = new QLabel(panel);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setFixedSize(PictureSize, PictureSize);
    Image1->setFrameShape(QFrame::Box);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setStyleSheet(QStringLiteral("QLabel#Image1 { background: white; }"));
    BitBtnCarregar = NewButton(QStringLiteral("BitBtnCarregar"), QStringLiteral("Carregar"), panel);
    BitBtnLimpar = NewButton(QStringLiteral("BitBtnLimpar"), QStringLiteral("Limpar"), panel);
    auto* pictureButtons = new QVBoxLayout();
    pictureButtons->setContentsMargins(6, 0, 0, 0);
    pictureButtons->addWidget(BitBtnCarregar);
    pictureButtons->addWidget(BitBtnLimpar);
    pictureButtons->addStretch(1);
    auto* picture = new QHBoxLayout();
    picture->addWidget(Image1);
    picture->addLayout(pictureButtons);
    picture->addStretch(1);

    RegistryFields::Add(grid, QStringLiteral("ID"), EditID, 0, 0);
    RegistryFields::Add(grid, QStringLiteral("Descrição"), EditDESCRICAO, 1, 0, 2);
    RegistryFields::Add(grid, QStringLiteral("Número"), EditNUMERO, 2, 0);
    auto* pictureCaption = new QLabel(
        QStringLiteral("Imagem (utilizar de preferência tamanho 256 x 256 px no formato PNG)"),
        panel);
    pictureCaption->setWordWrap(true);
    pictureCaption->setContentsMargins(0, 10, 0, 2);
    grid->addWidget(pictureCaption, 6, 0, 1, 2);
    grid->addLayout(picture, 7, 0, 1, 2);
    grid->setRowStretch(8, 1);
    grid->setColumnStretch(1, 1);
    setTabOrder(EditDESCRICAO, EditNUMERO);
    setTabOrder(EditNUMERO, BitBtnCarregar);
    setTabOrder(BitBtnCarregar, BitBtnLimpar);

    OpenDialog1 = new QFileDialog(this);
    OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
    OpenDialog1->setOption(QFileDialog::DontUseNativeDialog);
    OpenDialog1->setFileMode(QFileDialog::ExistingFile);
    OpenDialog1->setNameFilter(QStringLiteral("Imagem da chapa (*.png)"));

    EventGuard::Connect(BitBtnCarregar, &QPushButton::clicked, this,
                        [this](bool) { BitBtnCarregarClick(); });
    EventGuard::Connect(BitBtnLimpar, &QPushButton::clicked, this,
                        [this](bool) { BitBtnLimparClick(); });
}

void TFormCadastroChapas::FormCreate() {
    TFormsConfigure::New()->ConfigureForm(this, *TFontDefault::NewHouse(),
                                          QStringLiteral("Cadastro Chapas / Candidatos"),
                                          DesignedHeight, DesignedWidth, TBorderStyle::ToolWindow);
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
        EditID->setText(row.FieldByName(QStringLiteral("ID")));
        EditDESCRICAO->setText(row.FieldByName(QStringLiteral("DESCRICAO")));
        EditNUMERO->setText(row.FieldByName(QStringLiteral("NUMERO")));
    });
}

void TFormCadastroChapas::GetRegisterForm() {
    RegistrySave::Guarded(QStringLiteral("GetRegisterForm"), LibMessages::ms_get_register_form,
                          [this] {
                              chapa_->DESCRICAO = EditDESCRICAO->text();
                              chapa_->NUMERO = EditNUMERO->text();
                          });
}

void TFormCadastroChapas::BitBtnSalvarClick() {
    const std::shared_ptr<IFieldsConfigure> fields = TFieldsConfigure::New();
    fields->ValidateNotEmpty(EditDESCRICAO).ValidateNotEmpty(EditNUMERO);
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
    if (refuse(RegistrationRules::SlateNumberProblem(EditNUMERO->text(), insert_ ? 0 : id_),
               EditNUMERO) ||
        refuse(RegistrationRules::SlateDescriptionProblem(EditDESCRICAO->text()), EditDESCRICAO))
        return;
    GetRegisterForm();
    RegistrySave::Store(*TCRUDChapa::New(chapa_), insert_, id_);
    accept();
}

void TFormCadastroChapas::LoadPicture() {
    const QString file = PictureFile(EditDESCRICAO->text());
    if (file.isEmpty() || !QFileInfo::exists(file))
        return;
    const QPixmap picture(file);
    if (!picture.isNull())
        Image1->setPixmap(picture.scaled(Image1->contentsRect().size(), Qt::KeepAspectRatio,
                                         Qt::SmoothTransformation));
}

void TFormCadastroChapas::BitBtnCarregarClick() {
    if (EditDESCRICAO->text().isEmpty() || EditNUMERO->text().isEmpty()) {
        TMessageDialog::New()->ShowInformation(
            QStringLiteral("Precisa digitar um nome e o número da chapa!"));
        return;
    }
    OpenDialog1->setDirectory(QDir::current().filePath(QStringLiteral("exemplo")));
    if (FormExibir::RunModal(OpenDialog1) != QDialog::Accepted)
        return;
    const QStringList chosen = OpenDialog1->selectedFiles();
    const QString target = PictureFile(EditDESCRICAO->text());
    // A picture that cannot be copied leaves the old one, without a message.
    if (chosen.isEmpty() || target.isEmpty() || !CopyPicture(chosen.first(), target))
        return;
    LoadPicture();
}

void TFormCadastroChapas::BitBtnLimparClick() {
    Image1->clear();
    const QString file = PictureFile(EditDESCRICAO->text());
    if (!file.isEmpty() && QFileInfo::exists(file))
        QFile::remove(file);
}
