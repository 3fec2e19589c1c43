/*
 * Checks the grid configurator against real SQLite data. ReadVoters fills a fixed four-voter table
 * and reads it into a DataSet. TFormDuasGrades shows that data in two grids set up through
 * TDBGridsConfigure. The tests click header titles and check the sort order, the row cursor,
 * titles, palette, fonts and column widths. The next sort direction is shared state kept by
 * TDBGridsConfigure, so the first test expects it to start ascending and a later test reads it
 * before acting. Error dialogs are checked through DialogRecorder, and every database file is
 * taken from the TempInstallation created with the test object.
 */
#include "core/db/DataSet.h"
#include "tests/support/DialogRecorder.h"
#include "tests/support/TempInstallation.h"
#include "widgets/DBGridsConfigure.h"
#include "widgets/DataSetTableModel.h"
#include "widgets/FontDefault.h"
#include "widgets/FormPadrao.h"
#include "widgets/SystemColors.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QtTest>

namespace {

// Voters in a real SQLite file, read the way windows read them.
DataSet ReadVoters(const QString& path) {
    // Declared outside the inner block so the result outlives the connection. The block ends
    // before removeDatabase so that no QSqlDatabase handle for "grid" is still alive when Qt drops
    // the connection.
    DataSet data;
    {
        // The fixed connection name means one read at a time. Each call adds the name and removes
        // it again, so later calls can reuse it.
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("grid"));
        db.setDatabaseName(path);
        if (!db.open())
            qFatal("database: %s", qPrintable(db.lastError().text()));
        QSqlQuery query(db);
        // Create-if-missing followed by delete makes every read start from the same four rows,
        // even when the file already holds rows from an earlier call. The insertion order (Carla,
        // Ana, Bruno, Érica) is not alphabetical. The RA values 300, 1000, 20 and 4 sort
        // differently as text than as numbers, and the sort checks rely on that.
        const QStringList statements = {
            QStringLiteral("create table if not exists eleitores (ID integer primary key, "
                           "NOME text, RA text, SERIE text)"),
            QStringLiteral("delete from eleitores"),
            QStringLiteral("insert into eleitores (NOME, RA, SERIE) values "
                           "('Carla', '300', '2A'), ('Ana', '1000', '1A'), "
                           "('Bruno', '20', '3B'), ('Érica', '4', '1A')"),
        };
        // A failing statement ends the whole run through qFatal, not just the current test.
        for (const QString& statement : statements) {
            if (!query.exec(statement))
                qFatal("%s", qPrintable(query.lastError().text()));
        }
        // Ordered by ID, so an unsorted grid shows the insertion order.
        query.exec(QStringLiteral("select ID, NOME, RA, SERIE from eleitores order by ID"));
        data = DataSet::FromQuery(query);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("grid"));
    return data;
}

// Collects the display text of one column from top to bottom, so a comparison sees the order the
// model presents after a sort.
QStringList Column(const QAbstractItemModel* model, int column) {
    QStringList values;
    for (int row = 0; row < model->rowCount(); ++row)
        values << model->index(row, column).data().toString();
    return values;
}

// Clicks the middle of a header section in viewport coordinates, so the click goes through the
// header's own click handling as a user's would. sectionViewportPosition takes the logical column,
// so scrolling and moved sections are allowed for.
void ClickTitle(QTableView* grid, int column) {
    QHeaderView* header = grid->horizontalHeader();
    const QPoint centre(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, centre);
}

// Form with two grids side by side, each with its own model fed the same data, so sorting one grid
// can be checked against the other. Both grids are configured with highlighting on.
class TFormDuasGrades : public TFormPadrao {
    Q_OBJECT

public:
    explicit TFormDuasGrades(const DataSet& data) {
        auto* layout = new QHBoxLayout(ContentPanel());
        for (QTableView** grid : {&DBGrid1, &DBGrid2}) {
            *grid = new QTableView(ContentPanel());
            layout->addWidget(*grid);
        }
        DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
        DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
        // Separate models let each grid keep its own row order and cursor. The test checks that
        // sorting Model2 leaves Model1's order alone.
        Model1 = new DataSetTableModel(this);
        Model2 = new DataSetTableModel(this);
        Model1->SetDataSet(data);
        Model2->SetDataSet(data);
        // Passing the model to Configure makes it the grid's model. The grids get their model no
        // other way here.
        TDBGridsConfigure::New(DBGrid1, true)->Configure(Model1, true);
        TDBGridsConfigure::New(DBGrid2, true)->Configure(Model2, true);
        resize(900, 400);
    }

    QTableView* DBGrid1;
    QTableView* DBGrid2;
    DataSetTableModel* Model1;
    DataSetTableModel* Model2;
};

} // namespace

class TestGrids : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Every test uses files from the temporary installation, so failing here stops the run before
    // any of them.
    void initTestCase() { QVERIFY(install_.IsValid()); }

    void titleClicksShareOneSortDirection() {
        // The direction belongs to TDBGridsConfigure, not to a grid, so this holds only while no
        // earlier test has clicked a title.
        QVERIFY2(TDBGridsConfigure::NextSortAscending(), "no title was clicked before");
        DialogRecorder dialogs;
        TFormDuasGrades form(ReadVoters(install_.FilePath(QStringLiteral("grid.sqlite"))));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QStringList ascending = {QStringLiteral("Ana"), QStringLiteral("Bruno"),
                                       QStringLiteral("Carla"), QStringLiteral("Érica")};
        QStringList descending = ascending;
        std::reverse(descending.begin(), descending.end());

        // Three clicks on NOME give ascending, then descending, then ascending. Each click uses
        // the shared direction and then flips it.
        ClickTitle(form.DBGrid1, 1);
        QCOMPARE(Column(form.Model1, 1), ascending);
        ClickTitle(form.DBGrid1, 1);
        QCOMPARE(Column(form.Model1, 1), descending);
        ClickTitle(form.DBGrid1, 1);
        QCOMPARE(Column(form.Model1, 1), ascending);
        QCOMPARE(form.DBGrid1->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);

        // The other grid carries on where the first left off; RA sorts as numbers.
        ClickTitle(form.DBGrid2, 2);
        // After DBGrid1's three clicks the shared direction is descending, so the first click on
        // DBGrid2's RA title sorts descending. Numeric order gives 1000, 300, 20, 4; text order
        // would give 4, 300, 20, 1000.
        QCOMPARE(Column(form.Model2, 2), (QStringList{QStringLiteral("1000"), QStringLiteral("300"),
                                                      QStringLiteral("20"), QStringLiteral("4")}));
        QCOMPARE(form.DBGrid2->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
        QCOMPARE(Column(form.Model1, 1), ascending);
        // Four clicks in all, so the direction is back to ascending.
        QVERIFY(TDBGridsConfigure::NextSortAscending());
        QVERIFY(dialogs.Texts().isEmpty());

        // A sorted grid stands on its first row, and the cursor follows the selection.
        QCOMPARE(form.DBGrid2->currentIndex().row(), 0);
        // In this order row 0 is RA 1000, Ana. The data set's current record matches the grid's
        // current row.
        QCOMPARE(form.Model2->Data().FieldByName(QStringLiteral("NOME")), QStringLiteral("Ana"));
        // Row 2 is RA 20, Bruno. Selecting it moves the data set's current record with it.
        form.DBGrid2->selectRow(2);
        QCOMPARE(form.Model2->Data().FieldByName(QStringLiteral("NOME")), QStringLiteral("Bruno"));
        // The vertical header marks only the current row with the arrow and leaves the other rows
        // blank.
        QCOMPARE(form.Model2->headerData(2, Qt::Vertical).toString(), QStringLiteral("▶"));
        QVERIFY(form.Model2->headerData(0, Qt::Vertical).toString().isEmpty());
    }

    void sortFailureIsShownAndKeepsDirection() {
        DialogRecorder dialogs;
        TFormDuasGrades form(ReadVoters(install_.FilePath(QStringLiteral("grid.sqlite"))));
        // Read before the click, because the direction carries over from the previous test.
        const bool before = TDBGridsConfigure::NextSortAscending();
        // A title without a field, as after the dataset lost a column.
        Q_EMIT form.DBGrid1->horizontalHeader()->sectionClicked(7);
        QCOMPARE(dialogs.Texts(DialogKind::Error),
                 QStringList{QStringLiteral("Erro ao ordenar o grid")});
        QCOMPARE(TDBGridsConfigure::NextSortAscending(), before);
    }

    // Runs houseLook once with highlighting on and once with it off.
    void houseLook_data() {
        QTest::addColumn<bool>("highlight");
        QTest::newRow("highlight") << true;
        QTest::newRow("plain") << false;
    }

    void houseLook() {
        QFETCH(bool, highlight);
        QTableView grid;
        // Read before configuring, so the plain case can show that the active highlight was left
        // as Qt set it.
        const QColor defaultHighlight = grid.palette().color(QPalette::Active, QPalette::Highlight);
        auto* model = new DataSetTableModel(&grid);
        DataSetTableModel::Bind(&grid, model);
        // Titles can be given by field name or by column index; column 3 is SERIE.
        TDBGridsConfigure::New(&grid, highlight)
            ->SetColumnTitle(QStringLiteral("NOME"), QStringLiteral("Nome do eleitor"))
            .SetColumnTitle(3, QStringLiteral("Série"))
            .SetFont(*TFontDefault::NewHouse())
            .Configure(true);
        // Data reaches the model only after Configure, so the checks below show that titles and
        // the first-row cursor also hold for data loaded later.
        model->SetDataSet(ReadVoters(install_.FilePath(QStringLiteral("look.sqlite"))));

        QCOMPARE(model->headerData(1, Qt::Horizontal).toString(),
                 QStringLiteral("Nome do eleitor"));
        // A column with no title of its own shows its field name.
        QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("RA"));
        QCOMPARE(model->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Série"));
        // Read-only cells, whole-row single selection and alternating colours hold for both values
        // of the highlight flag.
        QCOMPARE(grid.editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(grid.selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(grid.selectionMode(), QAbstractItemView::SingleSelection);
        QVERIFY(grid.alternatingRowColors());
        QCOMPARE(grid.palette().color(QPalette::Base), SystemColors::ButtonFace());
        QCOMPARE(grid.palette().color(QPalette::AlternateBase),
                 SystemColors::GradientActiveCaption());
        QVERIFY(grid.horizontalHeader()->sectionsMovable());
        QCOMPARE(grid.currentIndex().row(), 0);
        // With highlighting, both the inactive and the active highlight become the info background
        // colour and the titles are bold. Without it, the active highlight is unchanged and the
        // titles are not bold.
        const QColor selected = grid.palette().color(QPalette::Inactive, QPalette::Highlight);
        if (highlight) {
            QCOMPARE(selected, SystemColors::InfoBackground());
            QCOMPARE(grid.palette().color(QPalette::Active, QPalette::Highlight), selected);
            QVERIFY(grid.horizontalHeader()->font().bold());
        } else {
            QCOMPARE(grid.palette().color(QPalette::Active, QPalette::Highlight), defaultHighlight);
            QVERIFY(!grid.horizontalHeader()->font().bold());
        }

        // Auto-fill: the columns share the whole width of the grid.
        grid.resize(640, 300);
        // Resized and shown so the header has a real viewport width to fill.
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        int total = 0;
        for (int column = 0; column < model->columnCount(); ++column)
            total += grid.horizontalHeader()->sectionSize(column);
        // Exact equality means the column widths fill the viewport with no pixel left over and
        // none past the edge.
        QCOMPARE(total, grid.viewport()->width());
    }

    // Titles set before Configure(model) must land in a model that already holds data. The grid
    // must use the model it is given and must not create one of its own as a child.
    void titlesSetBeforeTheDatasetCameStay() {
        QTableView grid;
        DataSetTableModel model;
        model.SetDataSet(ReadVoters(install_.FilePath(QStringLiteral("titles.sqlite"))));
        TDBGridsConfigure::New(&grid, true)
            ->SetColumnTitle(QStringLiteral("NOME"), QStringLiteral("Nome"))
            .SetColumnTitle(0, QStringLiteral("Código"))
            .Configure(&model, true);
        QCOMPARE(grid.model(), &model);
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Código"));
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nome"));
        QCOMPARE(grid.findChildren<DataSetTableModel*>().size(), 0);
    }

    void fontsAreCopied() {
        QTableView grid;
        auto titles = TFontDefault::New();
        titles->SetFont(Qt::darkRed, QStringLiteral("Calibri"), 12, TFontStyle::Italic);
        auto cells = TFontDefault::New();
        cells->SetFont(Qt::darkBlue, QStringLiteral("Calibri"), 9, TFontStyle::Underline);
        // Highlighting is off, so nothing turns the italic title font bold, which the check below
        // relies on.
        TDBGridsConfigure::New(&grid, false)->SetTitleFont(*titles).SetFont(*cells);
        const QFont title = grid.horizontalHeader()->font();
        QCOMPARE(title.pointSize(), 12);
        QVERIFY(title.italic() && !title.bold());
        // The title font's colour goes to the header palette's ButtonText, and the cell font's
        // colour to the grid palette's Text.
        QCOMPARE(grid.horizontalHeader()->palette().color(QPalette::ButtonText),
                 QColor(Qt::darkRed));
        QCOMPARE(grid.font().pointSize(), 9);
        QVERIFY(grid.font().underline());
        QCOMPARE(grid.palette().color(QPalette::Text), QColor(Qt::darkBlue));
    }

private:
    // Created with the test object, so all tests share one temporary installation and its database
    // files.
    TempInstallation install_;
};

QTEST_MAIN(TestGrids)
#include "tst_grids.moc"
