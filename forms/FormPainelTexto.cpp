/*
 * Shows one text file read-only above a 50 px bar holding "Manual" and "Fechar". The constructor
 * builds the widgets, connects both buttons through EventGuard and then runs FormCreate, which
 * sizes and titles the form. The file is read only in FormShow, so a SetFileName before showing
 * takes effect and each showing reloads it. AddButton places further buttons just before "Manual".
 */
#include "forms/FormPainelTexto.h"

#include "core/Errors.h"
#include "forms/HelpDocuments.h"
#include "widgets/ControlColors.h"
#include "widgets/EventGuard.h"
#include "widgets/FontDefault.h"
#include "widgets/FormsConfigure.h"
#include "widgets/HouseStyle.h"

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QTextDocument>
#include <QTextStream>
#include <QVBoxLayout>

namespace {

// The designed size, passed to ConfigureForm as height and then width.
constexpr int DesignedWidth = 819;
constexpr int DesignedHeight = 603;
// The house font enlarged for reading long texts.
constexpr int PanelFontSize = 13;

} // namespace

// A panel built this way throws when shown unless SetFileName gives it a file first.
TFormPainelTexto::TFormPainelTexto(QWidget* owner) : TFormPainelTexto(owner, QString()) {}

TFormPainelTexto::TFormPainelTexto(QWidget* owner, const QString& fileName)
    : TFormPadrao(owner), fileName_(fileName) {
    setObjectName(QStringLiteral("FormPainelTexto"));

    auto* layout = new QVBoxLayout(ContentPanel());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    textView_ = new QPlainTextEdit(ContentPanel());
    textView_->setObjectName(QStringLiteral("Memo1"));
    textView_->setReadOnly(true);
    textView_->setFrameShape(QFrame::NoFrame);
    textView_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    textView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    textView_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    textView_->document()->setDocumentMargin(10);
    ControlColors::SetColor(textView_, HouseStyle::PanelColor());
    layout->addWidget(textView_, 1);

    // A thin line sets the button bar apart from what is above it.
    auto* separator = new QFrame(ContentPanel());
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    layout->addWidget(separator);

    buttonPanel_ = new QFrame(ContentPanel());
    buttonPanel_->setObjectName(QStringLiteral("Panel2"));
    buttonPanel_->setFixedHeight(50);
    buttonPanel_->setFrameShape(QFrame::NoFrame);
    ControlColors::SetColor(buttonPanel_, HouseStyle::PanelColor());
    auto* bar = new QHBoxLayout(buttonPanel_);
    bar->setContentsMargins(10, 8, 10, 8);
    // The leading stretch pushes the buttons right. AddButton relies on manualButton_ staying in
    // this layout.
    bar->addStretch(1);
    manualButton_ = new QPushButton(QStringLiteral("Manual"), buttonPanel_);
    manualButton_->setObjectName(QStringLiteral("BitBtnManual"));
    manualButton_->setMinimumWidth(110);
    manualButton_->setAutoDefault(false);
    bar->addWidget(manualButton_);
    closeButton_ = new QPushButton(QStringLiteral("Fechar"), buttonPanel_);
    closeButton_->setObjectName(QStringLiteral("BitBtnFechar"));
    closeButton_->setMinimumWidth(110);
    closeButton_->setAutoDefault(false);
    bar->addWidget(closeButton_);
    layout->addWidget(buttonPanel_);

    EventGuard::Connect(closeButton_, &QPushButton::clicked, this, [this](bool) { ClosePanel(); });
    EventGuard::Connect(manualButton_, &QPushButton::clicked, this, [this](bool) { OpenManual(); });

    // Runs only once every widget above exists.
    EventGuard::Run([this] { FormCreate(); });
}

std::shared_ptr<IFormExibir> TFormPainelTexto::New(QWidget* owner, const QString& fileName) {
    return FormExibir::Share<IFormExibir>(new TFormPainelTexto(owner, fileName));
}

void TFormPainelTexto::FormCreate() {
    const auto font = TFontDefault::NewHouse();
    // Keeps the house colour, name and style and changes only the size to PanelFontSize.
    font->SetFont(font->Color(), font->Name(), PanelFontSize, font->Style());
    TFormsConfigure::New()->ConfigureForm(this, *font, QStringLiteral("Painel de Texto"),
                                          DesignedHeight, DesignedWidth, TBorderStyle::Sizeable);
}

void TFormPainelTexto::FormShow() {
    // The base FormShow runs on both paths. A read error is rethrown to the caller only after it.
    try {
        LoadFile();
    } catch (...) {
        TFormPadrao::FormShow();
        throw;
    }
    TFormPadrao::FormShow();
}

void TFormPainelTexto::LoadFile() {
    // Cleared first, so a failed read leaves the view empty rather than showing the previous file.
    textView_->clear();
    QFile file(fileName_);
    // An empty name is refused before opening. The message shows the path with the platform's
    // separators.
    if (fileName_.isEmpty() || !file.open(QIODevice::ReadOnly))
        throw QuorvixError(QStringLiteral("Não foi possível abrir o arquivo \"") +
                           QDir::toNativeSeparators(fileName_) + QStringLiteral("\"."));
    QTextStream stream(&file);
    stream.setEncoding(QStringConverter::Utf8);
    QStringList lines;
    QString line;
    // Reading line by line and joining with '\n' turns CRLF endings into plain newlines and drops
    // a final line break: "a\r\nb\r\n" shows as "a\nb".
    while (stream.readLineInto(&line))
        lines << line;
    textView_->setPlainText(lines.join(QLatin1Char('\n')));
    textView_->moveCursor(QTextCursor::Start);
}

QPushButton* TFormPainelTexto::AddButton(const QString& objectName, const QString& caption,
                                         std::function<void()> action) {
    auto* button = new QPushButton(caption, buttonPanel_);
    button->setObjectName(objectName);
    button->setMinimumWidth(110);
    button->setAutoDefault(false);
    // The cast holds because the constructor gave buttonPanel_ a QHBoxLayout. Inserting at
    // Manual's index places each button left of Manual, so two additions read first, second,
    // Manual, Fechar.
    auto* bar = static_cast<QHBoxLayout*>(buttonPanel_->layout());
    bar->insertWidget(bar->indexOf(manualButton_), button);
    EventGuard::Connect(button, &QPushButton::clicked, this,
                        [action = std::move(action)](bool) { action(); });
    return button;
}

void TFormPainelTexto::ClosePanel() {
    close();
}

void TFormPainelTexto::OpenManual() {
    HelpDocuments::Open(HelpDocuments::Document::Manual);
}
