/*
 * Tests the About window. The first test checks its title, size, version, processor label,
 * developer texts, the readme label and the logo cursor, and saves a screenshot. The second
 * replaces the document opener with a recorder and checks which addresses the logo, the readme
 * label and the manual button open, and in what order.
 */
#include "admin/FormSobre.h"
#include "core/AppInfo.h"
#include "core/process/PCUtils.h"
#include "tests/support/Shots.h"
#include "tests/support/WindowDriver.h"
#include "widgets/Branding.h"
#include "widgets/DocumentLinks.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace WindowDriver;

class TestAbout : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void showsVersionMakerAndProcessor() {
        TFormSobre about(nullptr);
        about.show();

        QCOMPARE(about.windowTitle(), QStringLiteral("Sobre"));
        // The window size is fixed, and the version label must be exactly the product name
        // followed by " - 1.3.35".
        QCOMPARE(about.size(), QSize(864, 519));
        QCOMPARE(Control<QLabel>(&about, QStringLiteral("Label6"))->text(),
                 AppInfo::ProductName() + QStringLiteral(" - 1.3.35"));
        QCOMPARE(Control<QLabel>(&about, QStringLiteral("Label15"))->text(),
                 QStringLiteral("Processador"));
        // The processor label must show exactly what TPCUtils reports, and that text must not be
        // empty.
        const QString architecture = TPCUtils::New()->GetArchitecture();
        QVERIFY(!architecture.isEmpty());
        QCOMPARE(Control<QLabel>(&about, QStringLiteral("LabelProcessador"))->text(), architecture);
        QStringList texts;
        // The developer texts may sit in any label, so every label's text is gathered and each
        // expected text is looked up. QVERIFY2 names the one that is missing.
        for (const QLabel* label : about.findChildren<QLabel*>())
            texts << label->text();
        for (const QString& expected :
             {QStringLiteral("Desenvolvido por"), Branding::DeveloperName(),
              QStringLiteral("Acesse nosso site"), Branding::DeveloperSite(),
              QStringLiteral("Nosso contato"), Branding::DeveloperContact()})
            QVERIFY2(texts.contains(expected), qPrintable(expected));
        auto* leiaMe = Control<QLabel>(&about, QStringLiteral("LabelLeiaMe"));
        QCOMPARE(leiaMe->text(), QStringLiteral("LEIA-ME !"));
        QCOMPARE(leiaMe->toolTip(), QStringLiteral("Clique aqui para mais informações."));
        QCOMPARE(Control<QLabel>(&about, QStringLiteral("Image1"))->cursor().shape(),
                 Qt::PointingHandCursor);
        SaveShot(&about, QStringLiteral("sobre.png"));
    }

    void linksOpenTheirDocuments() {
        QStringList opened;
        // The opener records each address instead of opening it and reports success by returning
        // true.
        DocumentLinks::SetOpenerForTests([&opened](const QString& address) {
            opened << address;
            return true;
        });
        TFormSobre about(nullptr);
        about.show();

        for (const char* name : {"Image1", "LabelLeiaMe"}) {
            auto* label = Control<QLabel>(&about, QString::fromLatin1(name));
            // Each label is clicked at its centre: logo first, then the readme label, then the
            // manual button. The expected list follows that order.
            QTest::mouseClick(label, Qt::LeftButton, {}, label->rect().center());
        }
        QVERIFY(Click(&about, QStringLiteral("BitBtnManual")));
        // A press released outside the picture is no click.
        auto* logo = Control<QLabel>(&about, QStringLiteral("Image1"));
        // This release, outside the logo, must add no address: the expected list has exactly three
        // entries.
        QTest::mouseRelease(logo, Qt::LeftButton, {}, QPoint(-5, -5));
        // The empty opener is set again after the clicks.
        DocumentLinks::SetOpenerForTests({});

        QCOMPARE(opened, (QStringList{DocumentLinks::Address(TDocument::Site),
                                      DocumentLinks::Address(TDocument::LeiaMe),
                                      DocumentLinks::Address(TDocument::Manual)}));
    }
};

QTEST_MAIN(TestAbout)
#include "tst_about.moc"
