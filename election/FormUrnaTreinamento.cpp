/*
 * Builds the practice booth on top of the voting booth by handing the base a TPracticeBallotBox
 * that the base owns, while this class keeps a plain pointer to it. Above the content panel it
 * adds a band with a title, a note on sample slates and an audio checkbox, and it lays a caption
 * and a result label inside the "FIM" panel. The box calls back through two lambdas: one reads the
 * checkbox as the audio request, the other shows the cast ballot in words. LookChanged repaints
 * the band and the result, and the event filter clears the result when the "FIM" panel hides.
 */
#include "election/FormUrnaTreinamento.h"

#include "core/Errors.h"
#include "core/FilesLogsUtils.h"
#include "election/BoothLook.h"
#include "rules/PracticeBallotBox.h"
#include "widgets/EventGuard.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QVBoxLayout>

namespace {

// The band's colours, the same in both looks: black on a signal yellow, about 14:1.
const QColor BandFace(0xFF, 0xD5, 0x00);
const QColor BandText(Qt::black);

QFont Face(int pixels, bool bold) {
    QFont font(QStringLiteral("Calibri"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Sets the same colours in the active, inactive and disabled groups, so the band looks the same
// when the window loses focus or a control is disabled; Base stays white for input areas such as
// the checkbox's box.
void Colors(QWidget* control, const QColor& face, const QColor& text) {
    QPalette palette = control->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Window, face);
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::Base, Qt::white);
    }
    control->setPalette(palette);
}

} // namespace

const QString TFormUrnaTreinamento::BandText = QStringLiteral("TREINAMENTO — este voto não vale");

// The public constructor creates the box and passes it to the private one, which can then keep
// box_ while the base takes ownership.
TFormUrnaTreinamento::TFormUrnaTreinamento(QWidget* owner)
    : TFormUrnaTreinamento(owner, new TPracticeBallotBox()) {}

// box_ aliases the base's ballots_ without owning it, so it stays valid for the booth's whole
// life.
TFormUrnaTreinamento::TFormUrnaTreinamento(QWidget* owner, TPracticeBallotBox* box)
    : TFormTolvek(owner, std::unique_ptr<IBallotBox>(box)), box_(box) {
    setObjectName(QStringLiteral("FormUrnaTreinamento"));
    setWindowTitle(QStringLiteral("Urna de treinamento"));
    // The band and result must exist before Paint runs below, because Paint dereferences the
    // band's controls without checking them.
    BuildBand();
    BuildResult();
    // Nobody is released here: the voter's place says who votes, the booth's name what it is.
    if (auto* name = findChild<QLabel*>(QStringLiteral("Label11")))
        name->setText(QStringLiteral("ALUNO EM TREINAMENTO"));
    if (auto* ra = findChild<QLabel*>(QStringLiteral("Label13")))
        ra->setText(QStringLiteral("—"));
    if (auto* booth = findChild<QLabel*>(QStringLiteral("LabelCabine"))) {
        booth->setText(QStringLiteral("Treinamento"));
        booth->setToolTip(QString());
    }
    // Both lambdas capture this; the box belongs to the booth, so neither can run after the booth
    // is gone.
    box_->SetAudioRequest([this] { return audioCheck_->isChecked(); });
    box_->SetShowCast([this](const TBallot& ballot) { ShowCast(ballot); });
    connect(this, &TFormTolvek::LookChanged, this,
            [this](bool highContrast) { Paint(highContrast); });
    // The signal only covers later changes of look, so the look already in effect is painted here.
    Paint(IsHighContrast());
    ShowSamplesNote();
}

void TFormUrnaTreinamento::BuildBand() {
    // The band is parented to the content panel; it is placed in a layout only if that panel has a
    // box layout.
    band_ = new QFrame(ContentPanel());
    band_->setObjectName(QStringLiteral("PanelTreinamento"));
    band_->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(band_);
    layout->setContentsMargins(12, 4, 12, 4);
    layout->setSpacing(0);
    bandTitle_ = new QLabel(BandText, band_);
    bandTitle_->setObjectName(QStringLiteral("LabelTreinamento"));
    bandTitle_->setAlignment(Qt::AlignCenter);
    layout->addWidget(bandTitle_);
    auto* line = new QHBoxLayout();
    line->setSpacing(16);
    samplesNote_ = new QLabel(band_);
    samplesNote_->setObjectName(QStringLiteral("LabelExemplos"));
    samplesNote_->setWordWrap(true);
    line->addWidget(samplesNote_, 1);
    // The release station's audio option, for the pupil at the booth: set by whoever helps.
    audioCheck_ =
        new QCheckBox(QStringLiteral("Eleitor com deficiência visual: ativar áudio"), band_);
    audioCheck_->setObjectName(QStringLiteral("CheckBoxAudio"));
    // The booth's keys stay the window's own: the box takes a click, never the focus.
    audioCheck_->setFocusPolicy(Qt::NoFocus);
    line->addWidget(audioCheck_, 0, Qt::AlignRight | Qt::AlignVCenter);
    layout->addLayout(line);
    // Each toggle of the checkbox restarts the spoken guidance for the pupil at the booth.
    EventGuard::Connect(audioCheck_, &QCheckBox::toggled, this,
                        [this](bool) { AudioRequestChanged(); });
    band_->setAccessibleName(BandText);
    band_->setAccessibleDescription(
        QStringLiteral("Urna de treinamento: nada é gravado, o teclado fica aberto"));
    samplesNote_->setAccessibleName(QStringLiteral("Chapas de exemplo"));
    audioCheck_->setAccessibleDescription(QStringLiteral("A urna fala com o aluno que vota agora"));
    // Without a box layout the band is left unplaced and SetBandOver is not called, so the
    // window's height does not account for it.
    if (auto* outer = qobject_cast<QBoxLayout*>(ContentPanel()->layout())) {
        outer->insertWidget(0, band_);
        SetBandOver(band_);
    }
}

void TFormUrnaTreinamento::BuildResult() {
    // Without a "Panel20" label, result_ stays null and ShowCast, Paint and the event filter all
    // skip the result.
    auto* fim = findChild<QLabel*>(QStringLiteral("Panel20"));
    if (!fim)
        return;
    auto* layout = new QVBoxLayout(fim);
    layout->setContentsMargins(24, 0, 24, 36);
    layout->setSpacing(6);
    // The stretch pushes the caption and result toward the bottom of the "FIM" panel, above a
    // 36-pixel margin.
    layout->addStretch(1);
    resultCaption_ = new QLabel(QStringLiteral("Numa eleição, a urna gravaria:"), fim);
    resultCaption_->setObjectName(QStringLiteral("LabelResultadoTitulo"));
    resultCaption_->setAlignment(Qt::AlignCenter);
    result_ = new QLabel(fim);
    result_->setObjectName(QStringLiteral("LabelResultado"));
    result_->setAlignment(Qt::AlignCenter);
    result_->setWordWrap(true);
    // Plain text, so the ballot's words are never read as markup.
    result_->setTextFormat(Qt::PlainText);
    result_->setAccessibleName(QStringLiteral("O que a urna gravaria"));
    layout->addWidget(resultCaption_);
    layout->addWidget(result_);
    // The filter watches this panel for its Hide event.
    fim->installEventFilter(this);
}

// Called by the box after each cast, with the ballot it would have stored.
void TFormUrnaTreinamento::ShowCast(const TBallot& ballot) {
    if (result_)
        result_->setText(ballot.InWords());
    // Slates registered meanwhile take the samples' place for the next pupil.
    ShowSamplesNote();
}

void TFormUrnaTreinamento::ShowSamplesNote() {
    bool samples = false;
    // If the check throws, the error is logged and samples stays false, so the note is left empty.
    try {
        samples = TPracticeBallotBox::UsesSamples();
    } catch (const std::exception& error) {
        TFilesLogsUtils::New()->WriteLog(QStringLiteral("TFormUrnaTreinamento.Exemplos"),
                                         ErrorText(error));
    }
    QStringList slates;
    for (const TModelChapa& sample : TPracticeBallotBox::SampleSlates())
        slates << sample.NUMERO + QStringLiteral(" – ") + sample.DESCRICAO;
    samplesNote_->setText(samples
                              ? QStringLiteral("Nenhuma chapa cadastrada. Chapas de exemplo: ") +
                                    slates.join(QStringLiteral(" e ")) + QStringLiteral(".")
                              : QString());
}

void TFormUrnaTreinamento::Paint(bool highContrast) {
    // Only the type sizes follow the look; the band's colours are the same in both looks.
    const TBoothLook look = highContrast ? TBoothLook::HighContrast() : TBoothLook::Normal();
    Colors(band_, BandFace, BandText);
    for (QWidget* control : {static_cast<QWidget*>(bandTitle_), static_cast<QWidget*>(samplesNote_),
                             static_cast<QWidget*>(audioCheck_)})
        Colors(control, BandFace, BandText);
    bandTitle_->setFont(Face(look.Pixels(28), true));
    samplesNote_->setFont(Face(look.LinePixels(), true));
    audioCheck_->setFont(Face(look.LinePixels(), true));
    if (result_) {
        Colors(resultCaption_, look.fimFace, look.fimText);
        Colors(result_, look.fimFace, look.fimText);
        resultCaption_->setFont(Face(look.Pixels(20), false));
        result_->setFont(Face(look.Pixels(30), true));
    }
    // The band's own layout first: the new type takes its room before the next picture.
    for (QLayout* layout : {band_->layout(), ContentPanel()->layout()}) {
        if (layout)
            layout->activate();
    }
    RefitWindow();
}

bool TFormUrnaTreinamento::eventFilter(QObject* watched, QEvent* event) {
    // The pupil's choice goes with the "FIM" screen: nothing of it is left for the next one.
    if (result_ && watched == result_->parent() && event->type() == QEvent::Hide)
        result_->clear();
    // The filter only reacts to the Hide; every event still goes on to the base's filter.
    return TFormTolvek::eventFilter(watched, event);
}
