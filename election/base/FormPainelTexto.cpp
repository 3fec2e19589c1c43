/*
 * Read-only viewer that shows a UTF-8 text file above a bar holding the Manual and Fechar buttons.
 * The constructor builds the widgets and ends with FormCreate, which gives the window its size,
 * title and a larger font. FormShow reloads the file each time the window is shown, so changes to
 * the file appear at the next show. AddButton puts more buttons into the bar, ahead of Manual.
 */
#include "election/base/FormPainelTexto.h"

#include "core/Errors.h"
#include "election/base/HelpDocuments.h"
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

// The window's designed size; ConfigureForm takes the height first, then the width.
constexpr int DesignedWidth = 819;
constexpr int DesignedHeight = 603;
// The house font enlarged for reading long texts.
constexpr int PanelFontSize = 13;

} // namespace

// Without a file name the window builds normally, and LoadFile throws when the window is shown.
TFormPainelTexto::TFormPainelTexto(QWidget* owner) : TFormPainelTexto(owner, QString()) {}

TFormPainelTexto::TFormPainelTexto(QWidget* owner, const QString& fileName)
    : TFormPadrao(owner), fileName_(fileName) {
    setObjectName(QStringLiteral("FormPainelTexto"));

    auto* layout = new QVBoxLayout(ContentPanel());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    memo1_ = new QPlainTextEdit(ContentPanel());
    memo1_->setObjectName(QStringLiteral("Memo1"));
    memo1_->setReadOnly(true);
    memo1_->setFrameShape(QFrame::NoFrame);
    memo1_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    memo1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    memo1_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // A 10-pixel inner margin keeps the text off the panel's edges.
    memo1_->document()->setDocumentMargin(10);
    ControlColors::SetColor(memo1_, HouseStyle::PanelColor());
    layout->addWidget(memo1_, 1);

    // A thin line sets the button bar apart from what is above it.
    auto* separator = new QFrame(ContentPanel());
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    layout->addWidget(separator);

    panel2_ = new QFrame(ContentPanel());
    panel2_->setObjectName(QStringLiteral("Panel2"));
    panel2_->setFixedHeight(50);
    panel2_->setFrameShape(QFrame::NoFrame);
    ControlColors::SetColor(panel2_, HouseStyle::PanelColor());
    auto* bar = new QHBoxLayout(panel2_);
    bar->setContentsMargins(10, 8, 10, 8);
    // The stretch keeps the buttons at the right, with Manual left of Fechar in the order they are
    // added.
    bar->addStretch(1);
    bitBtnManual_ = new QPushButton(QStringLiteral("Manual"), panel2_);
    bitBtnManual_->setObjectName(QStringLiteral("BitBtnManual"));
    bitBtnManual_->setMinimumWidth(110);
    bitBtnManual_->setAutoDefault(false);
    bar->addWidget(bitBtnManual_);
    bitBtnFechar_ = new QPushButton(QStringLiteral("Fechar"), panel2_);
    bitBtnFechar_->setObjectName(QStringLiteral("BitBtnFechar"));
    bitBtnFechar_->setMinimumWidth(110);
    bitBtnFechar_->setAutoDefault(false);
    bar->addWidget(bitBtnFechar_);
    layout->addWidget(panel2_);

    EventGuard::Connect(bitBtnFechar_, &QPushButton::clicked, this,
                        [this](bool) { BitBtnFecharClick(); });
    EventGuard::Connect(bitBtnManual_, &QPushButton::clicked, this,
                        [this](bool) { BitBtnManualClick(); });

    // FormCreate runs last, so ConfigureForm gets the window with all its widgets in place.
    EventGuard::Run([this] { FormCreate(); });
}

std::shared_ptr<IFormExibir> TFormPainelTexto::New(QWidget* owner, const QString& fileName) {
    return FormExibir::Share<IFormExibir>(new TFormPainelTexto(owner, fileName));
}

void TFormPainelTexto::FormCreate() {
    const auto font = TFontDefault::NewHouse();
    // Keeps the house font's colour, name and style, and changes only the size to 13.
    font->SetFont(font->Color(), font->Name(), PanelFontSize, font->Style());
    TFormsConfigure::New()->ConfigureForm(this, *font, QStringLiteral("Painel de Texto"),
                                          DesignedHeight, DesignedWidth, TBorderStyle::Sizeable);
}

void TFormPainelTexto::FormShow() {
    // On failure the base show still runs, and the error is then rethrown to the caller. The memo
    // stays empty, because LoadFile clears it before opening the file.
    try {
        LoadFile();
    } catch (...) {
        TFormPadrao::FormShow();
        throw;
    }
    TFormPadrao::FormShow();
}

void TFormPainelTexto::LoadFile() {
    // Cleared first, so a failed reload shows no text left over from an earlier load.
    memo1_->clear();
    QFile file(fileName_);
    if (fileName_.isEmpty() || !file.open(QIODevice::ReadOnly))
        throw QuorvixError(QStringLiteral("Não foi possível abrir o arquivo \"") +
                           QDir::toNativeSeparators(fileName_) + QStringLiteral("\"."));
    QTextStream stream(&file);
    stream.setEncoding(QStringConverter::Utf8);
    QStringList lines;
    QString line;
    // readLineInto strips the line endings, so LF and CRLF files both end up joined by '\n', and a
    // final newline adds no blank line.
    while (stream.readLineInto(&line))
        lines << line;
    memo1_->setPlainText(lines.join(QLatin1Char('\n')));
    // The view starts at the first line.
    memo1_->moveCursor(QTextCursor::Start);
}

QPushButton* TFormPainelTexto::AddButton(const QString& objectName, const QString& caption,
                                         std::function<void()> action) {
    auto* button = new QPushButton(caption, panel2_);
    button->setObjectName(objectName);
    button->setMinimumWidth(110);
    button->setAutoDefault(false);
    // panel2_'s layout is the QHBoxLayout the constructor gave it, so this cast holds.
    auto* bar = static_cast<QHBoxLayout*>(panel2_->layout());
    // Each new button goes in at Manual's current index, so buttons added in turn line up left to
    // right in call order, all before Manual.
    bar->insertWidget(bar->indexOf(bitBtnManual_), button);
    EventGuard::Connect(button, &QPushButton::clicked, this,
                        [action = std::move(action)](bool) { action(); });
    return button;
}

void TFormPainelTexto::BitBtnFecharClick() {
    close();
}

void TFormPainelTexto::BitBtnManualClick() {
    HelpDocuments::Open(HelpDocuments::Document::Manual);
}
