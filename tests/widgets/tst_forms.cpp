/*
 * Tests the base window TFormPadrao, the house style constants and TFormsConfigure, using a
 * TFormAmostra subclass built the way application windows are. The base lays a coloured Panel1
 * over the form with the content panel and a disabled LabelRodape footer inside it, and its
 * FormShow writes the credit line into the footer on every show. TFormsConfigure sets caption,
 * font, border, size and centring, and SetBorder changes the border of a window already shown.
 * FormExibir::Share gives a shared handle to a window whose Exibir goes through ShowModal, which a
 * ModalRecorder intercepts here. Errors thrown in a show handler end up as error dialogs rather
 * than escaping.
 */
#include "core/Errors.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/ModalRecorder.h"
#include "widgets/Branding.h"
#include "widgets/ControlColors.h"
#include "widgets/FontDefault.h"
#include "widgets/FormExibir.h"
#include "widgets/FormPadrao.h"
#include "widgets/FormsConfigure.h"
#include "widgets/HouseStyle.h"
#include "widgets/SystemColors.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A window as later ones are built: controls in the content panel, its own panel coloured on
// show before the base's show handler runs.
class TFormAmostra : public TFormPadrao, public IFormExibir {
    Q_OBJECT

public:
    // The designed 700 x 500 size is what ConfigureForm must replace in the sizing tests.
    explicit TFormAmostra(QWidget* owner = nullptr) : TFormPadrao(owner) {
        auto* layout = new QVBoxLayout(ContentPanel());
        panel2_ = new QFrame(ContentPanel());
        panel2_->setObjectName(QStringLiteral("Panel2"));
        panel2_->setMinimumHeight(40);
        layout->addWidget(panel2_);
        layout->addWidget(new QLineEdit(ContentPanel()));
        resize(700, 500);
    }

    static std::shared_ptr<IFormExibir> New(QWidget* owner) {
        // The shared handle owns the window: releasing the last one deletes it, and an owner
        // deleted first must not cause a second delete.
        return FormExibir::Share<IFormExibir>(new TFormAmostra(owner));
    }
    // Returns ShowModal's result unchanged, so the recorded callback's value comes back to the
    // caller.
    int Exibir() override { return ShowModal(); }

    void FormShow() override {
        ++shows;
        // Records the footer before the base handler runs, proving the credit line is written by
        // the base and not at construction.
        footerBeforeBase = LabelRodape()->text();
        // The subclass colours its own panel before handing on to the base handler.
        ControlColors::SetColor(panel2_, HouseStyle::PanelColor());
        TFormPadrao::FormShow();
    }

    int shows = 0;
    QString footerBeforeBase;

private:
    QFrame* panel2_ = nullptr;
};

QRect Available() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// Compares the frame centre with the centre of the screen's available area, allowing 1 px for
// rounding of odd sizes.
void VerifyCentred(const QWidget& form) {
    const QRect frame = form.frameGeometry();
    QVERIFY2(qAbs(frame.center().x() - Available().center().x()) <= 1,
             qPrintable(QStringLiteral("x %1").arg(frame.center().x())));
    QVERIFY2(qAbs(frame.center().y() - Available().center().y()) <= 1,
             qPrintable(QStringLiteral("y %1").arg(frame.center().y())));
}

} // namespace

class TestForms : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void houseConstants() {
        // These are fixed house values compared literally.
        QCOMPARE(HouseStyle::PanelColor(), QColor(0xDA, 0xEB, 0xDA));
        QCOMPARE(HouseStyle::FromColorWord(0xFF0000), QColor(Qt::blue));
        QCOMPARE(HouseStyle::FromColorWord(7446527), QColor(255, 159, 113));
        QCOMPARE(HouseStyle::DefaultFontColor(), QColor(Qt::black));
        auto font = TFontDefault::NewHouse();
        QCOMPARE(font->Name(), QStringLiteral("Calibri"));
        QCOMPARE(font->Size(), 10);
        // The house font carries no style flags, which is why configured forms are not italic.
        QCOMPARE(font->Style(), TFontStyles());
        // SetFont takes colour, family, size and style flags, and ToQFont carries the flags into
        // bold, underline and italic.
        const QFont qfont = TFontDefault::New()
                                ->SetFont(Qt::red, QStringLiteral("Calibri"), 13,
                                          TFontStyle::Bold | TFontStyle::Underline)
                                .ToQFont();
        QCOMPARE(qfont.family(), QStringLiteral("Calibri"));
        QCOMPARE(qfont.pointSize(), 13);
        QVERIFY(qfont.bold() && qfont.underline() && !qfont.italic());
    }

    void baseFormLook() {
        TFormAmostra form;
        // The unconfigured form uses the MoneyGreen colour and an italic Calibri font.
        QCOMPARE(ControlColors::Color(&form), SystemColors::MoneyGreen());
        QVERIFY(form.font().italic());
        QCOMPARE(form.font().family(), QStringLiteral("Calibri"));
        QFrame* panel1 = form.findChild<QFrame*>(QStringLiteral("Panel1"));
        QLabel* footer = form.findChild<QLabel*>(QStringLiteral("LabelRodape"));
        QVERIFY(panel1 && footer);
        // Before any show the footer reads "...", is disabled and centred, and sits with the
        // content panel inside Panel1.
        QCOMPARE(footer->text(), QStringLiteral("..."));
        QVERIFY(!footer->isEnabled());
        QCOMPARE(footer->alignment(), Qt::AlignCenter);
        QVERIFY(panel1->isAncestorOf(footer));
        QVERIFY(panel1->isAncestorOf(form.ContentPanel()));

        form.show();
        // Panel1 fills the window but for 5 px of the form's colour on every side.
        QCOMPARE(panel1->geometry(), form.rect().adjusted(5, 5, -5, -5));
        // The footer sits at the very bottom of Panel1, below the top of the content panel.
        QCOMPARE(footer->geometry().bottom(), panel1->rect().bottom());
        QVERIFY(footer->geometry().top() > form.ContentPanel()->geometry().top());
        QCOMPARE(ControlColors::Color(panel1), HouseStyle::PanelColor());
    }

    void footerCreditLineOnEveryShow() {
        TFormAmostra form;
        form.show();
        QCOMPARE(form.shows, 1);
        QCOMPARE(form.footerBeforeBase, QStringLiteral("..."));
        // Each show replaces "..." with the credit line built from the branding name and site.
        QCOMPARE(form.LabelRodape()->text(), QStringLiteral("Desenvolvido por - ") +
                                                 Branding::DeveloperName() + QStringLiteral(" - ") +
                                                 Branding::DeveloperSite());
        QVERIFY(!Branding::DeveloperName().isEmpty());
        QVERIFY(!Branding::DeveloperSite().isEmpty());
        QCOMPARE(ControlColors::Color(form.findChild<QFrame*>(QStringLiteral("Panel2"))),
                 HouseStyle::PanelColor());
        form.hide();
        // Hiding and showing runs the show handler again.
        form.show();
        QCOMPARE(form.shows, 2);
    }

    void footerTextIsGreyed() {
        TFormAmostra form;
        TFormsConfigure::New()->ConfigureForm(&form, *TFontDefault::NewHouse(), QStringLiteral("x"),
                                              300, 400, TBorderStyle::Dialog);
        // The footer is disabled, so its text is painted with the palette's disabled colour, which
        // differs from the active black.
        const QPalette palette = form.LabelRodape()->palette();
        QCOMPARE(palette.color(QPalette::Active, QPalette::WindowText), QColor(Qt::black));
        QVERIFY(palette.color(QPalette::Disabled, QPalette::WindowText) != QColor(Qt::black));
    }

    void configuredFormKeepsSizeAndIsCentred_data() {
        // The border travels as an int, and height comes before width to follow ConfigureForm's
        // argument order.
        QTest::addColumn<int>("border");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("viaParams");
        QTest::newRow("dialog") << int(TBorderStyle::Dialog) << 290 << 630 << false;
        QTest::newRow("sizeable") << int(TBorderStyle::Sizeable) << 400 << 500 << false;
        QTest::newRow("tool window") << int(TBorderStyle::ToolWindow) << 350 << 450 << false;
        QTest::newRow("record, dialog") << int(TBorderStyle::Dialog) << 290 << 630 << true;
        // Record rows pass the same settings through a TParamns and must give the same result as
        // the argument form.
        QTest::newRow("record, sizeable") << int(TBorderStyle::Sizeable) << 600 << 780 << true;
    }

    void configuredFormKeepsSizeAndIsCentred() {
        QFETCH(int, border);
        QFETCH(int, height);
        QFETCH(int, width);
        QFETCH(bool, viaParams);
        const auto style = static_cast<TBorderStyle>(border);
        TFormAmostra form; // designed 700 x 500
        auto font = TFontDefault::NewHouse();
        if (viaParams) {
            TParamns params;
            params.Font = font.get();
            params.Caption = QStringLiteral("Iniciar / Encerrar Eleição");
            params.Height = height;
            params.Width = width;
            params.BorderStyle = style;
            TFormsConfigure::New()->ConfigureForm(&form, params);
        } else {
            TFormsConfigure::New()->ConfigureForm(
                &form, *font, QStringLiteral("Iniciar / Encerrar Eleição"), height, width, style);
        }
        QCOMPARE(form.windowTitle(), QStringLiteral("Iniciar / Encerrar Eleição"));
        QCOMPARE(form.font().family(), QStringLiteral("Calibri"));
        QCOMPARE(form.font().pointSize(), 10);
        QVERIFY(!form.font().italic());
        QCOMPARE(ControlColors::FontColor(&form), QColor(Qt::black));
        QCOMPARE(TFormsConfigure::BorderStyleOf(&form), style);
        // Size and centring apply at once, before the window is ever shown.
        QCOMPARE(form.size(), QSize(width, height));
        VerifyCentred(form);

        // Moving the window off-centre before showing checks that showing keeps the configured
        // size and centres it again.
        form.move(3, 4);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.size(), QSize(width, height));
        VerifyCentred(form);
        // Only the Sizeable border leaves the minimum and maximum sizes apart; the other styles
        // fix the size.
        const bool resizable = form.minimumSize() != form.maximumSize();
        QCOMPARE(resizable, style == TBorderStyle::Sizeable);
    }

    void defaultFontVariantAndSetBorder() {
        TFormAmostra form;
        // Without a font argument the form takes the application font, while the font colour is
        // still black.
        TFormsConfigure::New()->ConfigureForm(&form, QStringLiteral("Sobre"), 240, 360,
                                              TBorderStyle::Sizeable);
        QCOMPARE(form.font().family(), QGuiApplication::font().family());
        QCOMPARE(form.font().pointSize(), QGuiApplication::font().pointSize());
        QCOMPARE(ControlColors::FontColor(&form), QColor(Qt::black));
        QCOMPARE(form.size(), QSize(360, 240));

        form.show();
        // SetBorder on a visible window keeps it shown, keeps its size and centres it again.
        TFormsConfigure::New()->SetBorder(&form, TBorderStyle::ToolWindow);
        QVERIFY(form.isVisible());
        QCOMPARE(form.font().pointSize(), 10);
        QCOMPARE(TFormsConfigure::BorderStyleOf(&form), TBorderStyle::ToolWindow);
        QCOMPARE(form.size(), QSize(360, 240));
        QCOMPARE(form.minimumSize(), form.maximumSize());
        VerifyCentred(form);

        // Changing back to Sizeable frees the size once more.
        TFormsConfigure::New()->SetBorder(&form, TBorderStyle::Sizeable);
        QVERIFY(form.minimumSize() != form.maximumSize());
    }

    void missingFormIsRefused() {
        // A null form is refused with an exception, not dereferenced.
        QVERIFY_THROWS_EXCEPTION(QuorvixError,
                                 TFormsConfigure::New()->SetBorder(nullptr, TBorderStyle::Dialog));
    }

    void exibirRunsThroughTheModalSeam() {
        ModalRecorder modal;
        QWidget owner;
        QPointer<QWidget> shownWindow;
        QString footerWhileShown;
        // The recorder stands in for the modal loop by window class name and returns the
        // callback's result as the dialog result.
        modal.OnWindow(QStringLiteral("TFormAmostra"), [&](QDialog* form) {
            shownWindow = form;
            // Reading the footer while shown proves FormShow ran before the modal loop.
            footerWhileShown = form->findChild<QLabel*>(QStringLiteral("LabelRodape"))->text();
            return int(QDialog::Accepted);
        });
        QCOMPARE(TFormAmostra::New(&owner)->Exibir(), int(QDialog::Accepted));
        QCOMPARE(modal.Shown(), QStringList{QStringLiteral("TFormAmostra")});
        QCOMPARE(footerWhileShown, Branding::CreditLine());
        // The handle was the last reference: the window is gone, not left with its owner.
        QVERIFY(shownWindow.isNull());
        // The owner keeps no child, so deletion came from the handle and not from the owner.
        QVERIFY(owner.findChildren<TFormAmostra*>().isEmpty());
    }

    void handleOutlivingTheOwnerDoesNotDeleteTwice() {
        auto owner = std::make_unique<QWidget>();
        std::shared_ptr<IFormExibir> handle = TFormAmostra::New(owner.get());
        owner.reset();
        // The test passes if the handle's release after the owner's deletion does not crash.
        handle.reset();
    }

    void errorInShowHandlerIsShownNotThrown() {
        struct Failing : TFormPadrao {
            // The base catches what a show handler throws and reports it as an error dialog, so
            // show() returns normally.
            void FormShow() override { throw QuorvixError(QStringLiteral("Falhou ao abrir")); }
        };
        DialogRecorder dialogs;
        Failing form;
        form.show();
        QCOMPARE(dialogs.Texts(DialogKind::Error), QStringList{QStringLiteral("Falhou ao abrir")});
    }
};

QTEST_MAIN(TestForms)
#include "tst_forms.moc"
