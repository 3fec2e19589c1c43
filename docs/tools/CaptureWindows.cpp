// Takes pictures of the real windows, headless, for the documents: the windows are built from
// the programs' own code on a sample election in a throwaway working folder, so the pictures
// follow every change of the windows.
//
//     quorvix_capture_windows INSTALLATION_FOLDER OUTPUT_FOLDER

#include "admin/FormInicial.h"
#include "admin/FormLogin.h"
#include "admin/FormSobre.h"
#include "admin/import/FormImportacao.h"
#include "admin/registry/FormCadastroChapas.h"
#include "admin/registry/FormCadastroEleitores.h"
#include "core/AppInfo.h"
#include "core/MessageDialog.h"
#include "core/config/FilesDFUtils.h"
#include "core/config/FilesReadXml.h"
#include "core/db/DatabaseConfig.h"
#include "core/db/Query.h"
#include "core/db/QueryComponent.h"
#include "election/FormCadastroTurno.h"
#include "election/FormIniciaEleicao.h"
#include "election/FormLiberacao.h"
#include "election/FormTolvek.h"
#include "election/reports/FormRelatorioResultado.h"
#include "rules/Apuracao.h"
#include "rules/ElectionPrintout.h"
#include "tools/FormBackup.h"
#include "tools/FormInicial.h"
#include "widgets/FormExibir.h"
#include "widgets/FrmsConfigDB.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <algorithm>
#include <functional>

namespace {

// One stream over standard error for the whole run; each line ends with Qt::endl, which flushes
// it.
QTextStream& Err() {
    static QTextStream stream(stderr);
    return stream;
}

// Messages are answered at once: a picture session has nobody to click.
class SilentDialogs final : public IMessageDialogBackend {
public:
    // Every message is written to standard error on one line and answered with 0, whatever kind of
    // dialog asked.
    int Show(DialogKind, const QString&, const QString& text) override {
        Err() << "  mensagem: " << QString(text).replace(QLatin1Char('\n'), QLatin1Char(' '))
              << Qt::endl;
        return 0;
    }
};

// Run in order on the fresh copy of the empty database: one school, three slates, four voters of
// whom one has already voted, two poll workers, an open shift, a start event and one vote row with
// an empty SITUACAO. The windows taken first therefore see an election under way.
const char* const SampleElection[] = {
    "INSERT INTO instituicao (ID, DATA_CADASTRO, NOME, TITULO, CIDADE, UF, RESPONSAVEL, EMAIL, "
    "TELEFONE) VALUES (1, '2026-03-02', 'ESCOLA ESTADUAL MONTEIRO LOBATO', 'ELEIÇÃO DO GRÊMIO "
    "ESTUDANTIL', 'CAMPINAS', 'SP', 'MARIA DA CONCEIÇÃO', 'secretaria@escola.sp.gov.br', "
    "'(19) 3232-1000')",
    "INSERT INTO chapas (ID, DESCRICAO, NUMERO) VALUES (1, 'CHAPA SOL', '12')",
    "INSERT INTO chapas (ID, DESCRICAO, NUMERO) VALUES (2, 'CHAPA ESTRELA', '34')",
    "INSERT INTO chapas (ID, DESCRICAO, NUMERO) VALUES (3, 'CHAPA GOTA', '56')",
    "INSERT INTO eleitores (SERIE, NOME, RA, DIGITO, VOTOU) VALUES ('9A', 'ANA BEATRIZ LIMA', "
    "'1001', '1', 'SIM')",
    "INSERT INTO eleitores (SERIE, NOME, RA, DIGITO, VOTOU) VALUES ('9A', 'BRUNO DIAS', '1002', "
    "'2', 'NAO')",
    "INSERT INTO eleitores (SERIE, NOME, RA, DIGITO, VOTOU) VALUES ('8B', 'CAIO SOUZA', '1003', "
    "'3', 'NAO')",
    "INSERT INTO eleitores (SERIE, NOME, RA, DIGITO, VOTOU) VALUES ('8B', 'DORA REIS', '1004', "
    "'4', 'NAO')",
    "INSERT INTO mesario (ID, ENTRADA, SAIDA, SERIE, NOME, RA, DIGITO, FUNCAO) VALUES (1, "
    "'2026-09-17 07:30:00', '2026-09-17 12:00:00', 'PF', 'JOÃO PEREIRA', '5001', '0', "
    "'PRESIDENTE')",
    "INSERT INTO mesario (ID, ENTRADA, SAIDA, SERIE, NOME, RA, DIGITO, FUNCAO) VALUES (2, "
    "'2026-09-17 07:30:00', '2026-09-17 12:00:00', '9A', 'LUÍSA MARTINS', '1010', '7', "
    "'MESARIO')",
    "INSERT INTO turno (PRESIDENTE, MESARIO, TURNO, STATUS, ABERTURA, FECHAMENTO) VALUES ('JOÃO "
    "PEREIRA', 'LUÍSA MARTINS', 'MANHA', 'ABERTO', '2026-09-17 07:45:00', NULL)",
    "INSERT INTO votacao (DATA_HORA, RA, VOTO, SITUACAO) VALUES ('2026-09-17 07:50:00', '', '', "
    "'INICIADA')",
    "INSERT INTO votacao (DATA_HORA, RA, VOTO, SITUACAO) VALUES ('2026-09-17 00:00:00', '', '12', "
    "'')",
};

// Builds the sample in the current folder, which main has already moved to the throwaway one. Only
// the database copy is required; the sound, the licence and the slate pictures are copied when
// present, and a missing one goes unnoticed. It then writes the connection file that points the
// programs at the copy, and fills the copy on a connection of its own.
bool PrepareSampleElection(const QString& installation, QString* problem) {
    if (!QFile::copy(QDir(installation).filePath(QStringLiteral("void.sqlite")),
                     QStringLiteral("database.sqlite"))) {
        *problem = QStringLiteral("void.sqlite não foi copiado de ") + installation;
        return false;
    }
    for (const QString& name : {QStringLiteral("confirma.wav"), QStringLiteral("license.txt")})
        QFile::copy(QDir(installation).filePath(name), name);
    QDir().mkpath(QStringLiteral("img"));
    QDir().mkpath(QStringLiteral("backup"));
    QDir().mkpath(QStringLiteral("exemplo"));
    for (const QString& picture :
         {QStringLiteral("sol"), QStringLiteral("estrela"), QStringLiteral("gota")}) {
        // For "sol" the copy goes from exemplo/chapa-sol.png to img/CHAPA SOL.png, the upper-cased
        // name matching the slate's DESCRICAO.
        QFile::copy(
            QDir(installation)
                .filePath(QStringLiteral("exemplo/chapa-") + picture + QStringLiteral(".png")),
            QStringLiteral("img/CHAPA ") + picture.toUpper() + QStringLiteral(".png"));
    }

    TFilesDFUtils::New()->EnsureConfigFolder();
    TFilesReadXml writer(DatabaseConfig::FilePath());
    // SQLite needs no host, user or password, so those stay empty and the port is 0.
    writer.CreateDocument(QStringLiteral("ConnectionString"))
        .AddSection(QStringLiteral("Connection"))
        .AddElement(QStringLiteral("Host"), QString())
        .AddElement(QStringLiteral("DataBase"), QStringLiteral("database.sqlite"))
        .AddElement(QStringLiteral("User"), QString())
        .AddElement(QStringLiteral("Password"), QString())
        .AddElement(QStringLiteral("Protocol"), QStringLiteral("sqlite-3"))
        .AddElement(QStringLiteral("Port"), QStringLiteral("0"))
        .AddElement(QStringLiteral("LibPath"), QStringLiteral("sqlite3_64.dll"))
        .Save();

    {
        // A named connection of its own, so the programs' connections are not touched; the inner
        // block ends this handle before removeDatabase, as Qt expects.
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("amostra"));
        db.setDatabaseName(QStringLiteral("database.sqlite"));
        if (!db.open()) {
            *problem = db.lastError().text();
            return false;
        }
        // Stops at the first statement that fails and reports it with its text; the statements
        // before it stay written.
        for (const char* statement : SampleElection) {
            QSqlQuery query(db);
            if (!query.exec(QString::fromUtf8(statement))) {
                *problem =
                    query.lastError().text() + QStringLiteral(": ") + QString::fromUtf8(statement);
                return false;
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("amostra"));
    return true;
}

// Writes each window's picture as NAME.png in the output folder and remembers whether any step
// failed, so the run's exit code reports it.
class Camera {
public:
    explicit Camera(QString output) : output_(std::move(output)) {}

    // Shows the window as its user sees it, saves its picture and closes it.
    void Take(const QString& name, const std::function<QWidget*()>& make) {
        Err() << name << Qt::endl;
        QWidget* window = nullptr;
        try {
            // A constructor that throws leaves `window` null, so only the failure is recorded and
            // nothing is deleted.
            window = make();
            window->show();
            // Five passes of the event loop let the window lay itself out and handle pending
            // events before it is grabbed.
            for (int i = 0; i < 5; ++i)
                QApplication::processEvents();
            const QString file = QDir(output_).filePath(name + QStringLiteral(".png"));
            if (!window->grab().save(file, "PNG"))
                Fail(name, QStringLiteral("não foi possível gravar ") + file);
        } catch (const std::exception& error) {
            Fail(name, QString::fromUtf8(error.what()));
        }
        // The window is hidden and deleted whether or not its picture was saved.
        if (window) {
            window->hide();
            delete window;
        }
    }

    // Saves the picture of a window that is already on screen and stays open.
    void Save(const QString& name, QWidget* window) { Save(name, window->grab().toImage()); }

    void Save(const QString& name, const QImage& image) {
        Err() << name << Qt::endl;
        const QString file = QDir(output_).filePath(name + QStringLiteral(".png"));
        // A null image counts as a failure, as does a file that cannot be written.
        if (image.isNull() || !image.save(file, "PNG"))
            Fail(name, QStringLiteral("não foi possível gravar ") + file);
    }

    // A failure only marks the run; the remaining pictures are still taken.
    void Fail(const QString& name, const QString& why) {
        Err() << "  falhou (" << name << "): " << why << Qt::endl;
        failed_ = true;
    }

    // 1 when any picture failed, else 0; main returns it.
    int Result() const { return failed_ ? 1 : 0; }

private:
    QString output_;
    bool failed_ = false;
};

// Runs the windows' timers until `done` holds; false when the time ran out first.
bool WaitFor(const std::function<bool()>& done, int milliseconds) {
    QElapsedTimer clock;
    clock.start();
    // `done` is tested before the clock, so a condition already true returns at once. Each pass
    // runs events for up to 50 ms and then sleeps 20 ms, so the limit can be passed by about one
    // pass.
    while (!done()) {
        if (clock.elapsed() > milliseconds)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(20);
    }
    return true;
}

// The moment of the day the poll worker and the voter see: BRUNO DIAS released at the station,
// taken by the booth "Cabine 1", the slate 12 typed, and the station's booth panel following him.
void TakeVotingMoment(Camera& camera) {
    // The booth is polled once before the release and once after it, so it takes the released
    // voter at once.
    auto* booth = new TFormTolvek;
    booth->show();
    booth->Poll();
    auto* station = new TFormLiberacao;
    station->show();
    // Found by object name; a renamed field fails this picture instead of crashing the run.
    auto* ra = station->findChild<QLineEdit*>(QStringLiteral("EditRA"));
    auto* status = station->findChild<QLabel*>(QStringLiteral("Label2"));
    if (!ra || !status) {
        camera.Fail(QStringLiteral("liberacao-cabines"), QStringLiteral("campos não encontrados"));
    } else {
        // RA 1002 is a sample voter who has not voted yet; character 13, the Enter key, runs the
        // station's search as typing would.
        ra->setText(QStringLiteral("1002"));
        station->RaKeyTyped(QChar(13));
        station->UpdateButtons();
        station->ReleaseVoter();
        booth->Poll();
        booth->DigitClicked(1);
        booth->DigitClicked(2);
        // The station's status label is polled for up to 15 seconds; on a timeout both pictures
        // are still saved, with the failure recorded.
        if (!WaitFor(
                [status] { return status->text().startsWith(QStringLiteral("Pode Votar na")); },
                15000))
            camera.Fail(QStringLiteral("liberacao-cabines"),
                        QStringLiteral("a liberação não mostrou a cabine: ") + status->text());
        camera.Save(QStringLiteral("urna-votando"), booth);
        camera.Save(QStringLiteral("liberacao-cabines"), station);
    }
    // Both windows were created here, so both are deleted here, whether or not the fields were
    // found.
    station->hide();
    delete station;
    booth->hide();
    delete booth;
}

// Applied after the voting moment: closes the shift, marks two more sample voters as voted, and
// adds two vote rows and the close event, so the election reads as finished.
const char* const ClosedElection[] = {
    "UPDATE turno SET STATUS = 'FECHADO', FECHAMENTO = '2026-09-17 12:00:00'",
    "UPDATE eleitores SET VOTOU = 'SIM' WHERE RA IN ('1002', '1003')",
    "INSERT INTO votacao (DATA_HORA, RA, VOTO, SITUACAO) VALUES ('2026-09-17 00:00:00', '', '12', "
    "'')",
    "INSERT INTO votacao (DATA_HORA, RA, VOTO, SITUACAO) VALUES ('2026-09-17 00:00:00', '', 'BR', "
    "'')",
    "INSERT INTO votacao (DATA_HORA, RA, VOTO, SITUACAO) VALUES ('2026-09-17 12:01:00', '', '', "
    "'ENCERRADA')",
};

// More voters of the sample school, each with a vote, so the tally has figures worth reading.
void AddVotedVoters(QSqlDatabase& db, QString* problem) {
    // Three parallel arrays: `names` and `votes` have 18 entries each and are read by the same
    // index, while `classes` repeats every 6. For index 7 the row gets class "9A" (7 % 6 = 1), RA
    // 1107 and vote "34".
    const char* const names[] = {
        "ALICE NOGUEIRA", "BEATRIZ COSTA",  "CARLOS EDUARDO", "DANIEL MOURA",    "ELISA RAMOS",
        "FELIPE ARAÚJO",  "GABRIELA PINTO", "HEITOR CAMPOS",  "ISABELA FREITAS", "JÚLIA BARROS",
        "KAUÃ MENDES",    "LARA TEIXEIRA",  "MATEUS CARDOSO", "NICOLE ALMEIDA",  "OTÁVIO ROCHA",
        "PEDRO HENRIQUE", "RAFAELA MELO",   "SOFIA CASTRO"};
    // Slate 12 gets 8 of these 18 votes, 34 gets 6, 56 gets 3, and one is "NL".
    const char* const votes[] = {"12", "34", "12", "56", "12", "34", "12", "34", "56",
                                 "12", "34", "NL", "12", "34", "12", "56", "34", "12"};
    const char* const classes[] = {"9A", "9A", "8B", "PF", "FU", "9B"};
    int index = 0;
    for (const char* name : names) {
        QSqlQuery voter(db);
        voter.prepare(QStringLiteral("INSERT INTO eleitores (SERIE, NOME, RA, DIGITO, VOTOU) "
                                     "VALUES (:SERIE, :NOME, :RA, '0', 'SIM')"));
        voter.bindValue(QStringLiteral(":SERIE"), QString::fromLatin1(classes[index % 6]));
        voter.bindValue(QStringLiteral(":NOME"), QString::fromUtf8(name));
        voter.bindValue(QStringLiteral(":RA"), QString::number(1100 + index));
        QSqlQuery vote(db);
        // The vote row carries an empty RA, so no vote is tied to a voter.
        vote.prepare(QStringLiteral("INSERT INTO votacao (DATA_HORA, RA, VOTO, SITUACAO) VALUES "
                                    "('2026-09-17 00:00:00', '', :VOTO, '')"));
        vote.bindValue(QStringLiteral(":VOTO"), QString::fromLatin1(votes[index]));
        // The first failure ends the loop with both queries' error texts joined; a voter row whose
        // vote failed stays written.
        if (!voter.exec() || !vote.exec()) {
            *problem = voter.lastError().text() + vote.lastError().text();
            return;
        }
        ++index;
    }
}

// The first page of the printed tally, with its code and QR code, as the preview shows it.
void TakeTallyPage(Camera& camera) {
    const QString name = QStringLiteral("apuracao-pagina");
    QString problem;
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("encerramento"));
        db.setDatabaseName(QStringLiteral("database.sqlite"));
        if (!db.open())
            problem = db.lastError().text();
        for (const char* statement : ClosedElection) {
            QSqlQuery query(db);
            // Once a statement fails, the rest are skipped by the short-circuit, and a failed open
            // skips them all.
            if (problem.isEmpty() && !query.exec(QString::fromUtf8(statement)))
                problem =
                    query.lastError().text() + QStringLiteral(": ") + QString::fromUtf8(statement);
        }
        if (problem.isEmpty())
            AddVotedVoters(db, &problem);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("encerramento"));
    if (!problem.isEmpty()) {
        camera.Fail(name, problem);
        return;
    }
    try {
        // Composes the tally as of a fixed moment after the close and saves it, then paginates the
        // result report.
        const TElectionPrintout tally = TElectionPrintout::Tally();
        const auto school = TElectionPrintout::ReadSchool(*TQuery::New());
        TQueryComponent votes;
        const auto engine = TApuracao::New(&votes);
        tally.Save(tally.Compose(school, *engine, QDateTime(QDate(2026, 9, 17), QTime(12, 5))));
        const auto report = TFormRelatorioResultado::New(nullptr, TResultDocument::Kind::Apuracao);
        const QList<TReportPage> pages = report->Paginate();
        const TReport& bands = report->ReportBands();
        // Pages are numbered from 1 for the band context; the first page holding the band named
        // RLBandCodigo is the one pictured, and the search ends there.
        for (int number = 1; number <= pages.size(); ++number) {
            const TReportPage& page = pages.at(number - 1);
            const bool hasCode = std::any_of(
                page.bands.cbegin(), page.bands.cend(), [&bands](const TPlacedBand& placed) {
                    return bands.bands.at(placed.band).name == QStringLiteral("RLBandCodigo");
                });
            if (!hasCode)
                continue;
            // An A4 page, 210 by 297 millimetres converted by Millimetres, painted on white.
            QImage image(qRound(Millimetres(210)), qRound(Millimetres(297)), QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::TextAntialiasing);
            for (const TPlacedBand& placed : page.bands) {
                const TReportBand& band = bands.bands.at(placed.band);
                if (!band.paint)
                    continue;
                // Each band paints between save and restore, so its pen, font or transform cannot
                // leak into the next band.
                painter.save();
                band.paint(painter, placed.rect,
                           TBandContext{number, static_cast<int>(pages.size()), placed.index});
                painter.restore();
            }
            painter.end();
            // Down to the signatures: the page's empty lower part and its footer say nothing.
            qreal bottom = 0;
            // Takes the lowest bottom edge of any non-footer band; with a bottom of 1500.4 the
            // crop keeps min(height, 1500 + 24) = 1524 rows.
            for (const TPlacedBand& placed : page.bands) {
                if (bands.bands.at(placed.band).kind != TBandKind::Footer)
                    bottom = std::max(bottom, placed.rect.bottom());
            }
            camera.Save(name, image.copy(0, 0, image.width(),
                                         std::min(image.height(), qRound(bottom) + 24)));
            return;
        }
        // Reached only when no page has the code band.
        camera.Fail(name, QStringLiteral("nenhuma página tem o código de verificação"));
    } catch (const std::exception& error) {
        camera.Fail(name, QString::fromUtf8(error.what()));
    }
}

} // namespace

int main(int argc, char** argv) {
    // Set before QApplication is built, because the platform plugin is chosen then; no display is
    // needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    // Exactly two arguments; anything else prints the usage and exits with 2.
    if (arguments.size() != 3) {
        Err() << "uso: quorvix_capture_windows PASTA_DE_INSTALACAO PASTA_DAS_TELAS" << Qt::endl;
        return 2;
    }
    // Made absolute before the current folder changes, so relative arguments still mean the
    // caller's folders.
    const QString installation = QDir(arguments.at(1)).absolutePath();
    const QString output = QDir(arguments.at(2)).absolutePath();
    QDir().mkpath(output);

    // Everything the windows write lands in this folder, which is removed when `working` goes out
    // of scope at the end of main.
    QTemporaryDir working;
    QDir::setCurrent(working.path());
    AppInfo::SetApplicationTitle(QStringLiteral("Tolvek"));
    SetMessageDialogBackend(std::make_shared<SilentDialogs>());
    // A window that opens another one modally gets it closed again instead of waiting.
    FormExibir::SetModalRunner([](QDialog*) { return 0; });

    QString problem;
    if (!PrepareSampleElection(installation, &problem)) {
        Err() << "eleição de exemplo: " << problem << Qt::endl;
        return 1;
    }

    Camera camera(output);
    // Each window is built with the arguments shown, photographed and closed in turn, on the
    // running sample election.
    camera.Take(QStringLiteral("login"), [] { return new TFormLogin; });
    camera.Take(QStringLiteral("inicial"),
                [] { return new TFormInicial(nullptr, QStringLiteral("ADMIN")); });
    camera.Take(QStringLiteral("configdb"), [] { return new TFrmsConfigDB; });
    camera.Take(QStringLiteral("eleitores"),
                [] { return new TFormCadastroEleitores(nullptr, 0, true); });
    camera.Take(QStringLiteral("chapas"),
                [] { return new TFormCadastroChapas(nullptr, 1, false); });
    camera.Take(QStringLiteral("importacao"), [] { return new TFormImportacao; });
    camera.Take(QStringLiteral("turno"), [] { return new TFormCadastroTurno(nullptr, 0, true); });
    camera.Take(QStringLiteral("iniciaeleicao"), [] { return new TFormIniciaEleicao; });
    camera.Take(QStringLiteral("liberacao"), [] { return new TFormLiberacao; });
    camera.Take(QStringLiteral("tolvek"), [] { return new TFormTolvek; });
    camera.Take(QStringLiteral("sobre"), [] { return new TFormSobre(nullptr); });
    camera.Take(QStringLiteral("ferramentas"), [] { return new Trelvane::TFormInicial; });
    camera.Take(QStringLiteral("backup"), [] { return new Trelvane::TFormBackup; });
    // Set to 0 before the voting moment, the only step here that drives the booth through a vote.
    TFormTolvek::SetPausaFimMs(0);
    // The voting moment comes before the tally page, whose statements close the election.
    TakeVotingMoment(camera);
    TakeTallyPage(camera);
    // Leaves the throwaway folder before `working` is destroyed, so the folder is not in use when
    // it is removed.
    QDir::setCurrent(QDir::tempPath());
    return camera.Result();
}
