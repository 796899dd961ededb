/*
 * Follows a product sales report from JSON text to the list that a view shows.
 * ProductSummaryModel::fromJSON turns the text into rows and appends a total row, or gives no list
 * when the text is not JSON; the presenter then sorts the rows into its ProductSummaryList, which
 * stays the same object across assignments. The parsing tests flatten rows to text so that whole
 * reports compare at once. The list tests run a QAbstractItemModelTester beside the presenter,
 * which checks each change against Qt's model rules. A missing number is held as NaN.
 */
#include "PropertyChangeEvent.h"
#include "model/ProductSummaryModel.h"
#include "presenter/ProductSummaryListPresenter.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>
#include <cmath>

namespace {

QString num(double v)
{
    // NaN does not equal itself, so a missing number becomes a word that can be compared. Other
    // values print with up to six significant digits, which is enough for the figures in the
    // table.
    return std::isnan(v) ? QStringLiteral("nan") : QString::number(v);
}

// A row as "description|count|sales|order", so a whole report compares as one list.
QString rowText(const ProductSummaryModel &row)
{
    return QStringList { row.productDescription, num(row.productCount), num(row.totalSales),
        num(row.rowOrder) }
        .join(u'|');
}

QStringList rowsText(const QList<ProductSummaryModel> &rows)
{
    QStringList out;
    for (const ProductSummaryModel &row : rows)
        out << rowText(row);
    return out;
}

QStringList listDescriptions(const ProductSummaryList &list)
{
    QStringList out;
    for (int i = 0; i < list.rowCount(); ++i)
        out << list.data(list.index(i), ProductSummaryList::ProductDescriptionRole).toString();
    return out;
}

} // namespace

class TestProductSummary : public QObject
{
    Q_OBJECT
private slots:
    void fromJSONReadsRows_data();
    void fromJSONReadsRows();
    void textThatIsNotJsonGivesNoList();
    void topLevelMemberNamesAreLogged();

    void listSortsByRowOrderThenDescription();
    void assigningReplacesRowsInTheSameList();
    void assigningNothingEmptiesAndStillAnnounces();
    void writingTheOwnListChangesNothing();
    void presenterWritesThroughToItsRecord();
};

void TestProductSummary::fromJSONReadsRows_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QStringList>("rows");

    // The total row is added even when there is nothing to sum, with 0 for both figures and row
    // order 3, so an empty report still yields one row.
    QTest::newRow("empty row array") << R"({"row": []})" << QStringList { "Total (inc GST)|0|0|3" };
    QTest::newRow("no row member") << R"({"vendor": "x"})" << QStringList { "Total (inc GST)|0|0|3" };
    QTest::newRow("row neither array nor object")
        << R"({"row": "x"})" << QStringList { "Total (inc GST)|0|0|3" };
    QTest::newRow("json root is an array") << R"([{"row": []}])" << QStringList { "Total (inc GST)|0|0|3" };
    // Figures count whether they come as text or as numbers: 3 + 3 = 6 and 12.50 + 4.5 = 17.
    QTest::newRow("numbers as strings and numbers")
        << R"({"row": [{"product_code": "Pie", "product_count": "3", "product_total": "12.50", "row_order": 1},
                      {"product_code": "Tea", "product_count": 3, "product_total": 4.5, "row_order": "1"}]})"
        << QStringList { "Pie|3|12.5|1", "Tea|3|4.5|1", "Total (inc GST)|6|17|3" };
    // A row order is read from its start and cut, not rounded: 1.7 gives 1, " 4abc" gives 4 and
    // "-2.9" gives -2, while "x1" has no leading number and gives NaN. The counts and sales
    // missing here show as NaN in their rows yet add nothing to the totals, which stay 0.
    QTest::newRow("row order keeps its leading whole part")
        << R"({"row": [{"product_code": "A", "row_order": 1.7}, {"product_code": "B", "row_order": " 4abc"},
                      {"product_code": "C", "row_order": "-2.9"}, {"product_code": "D", "row_order": "x1"}]})"
        << QStringList { "A|nan|nan|1", "B|nan|nan|4", "C|nan|nan|-2", "D|nan|nan|nan",
               "Total (inc GST)|0|0|3" };
    // Just the first row is moved, from order 1 to 2; "Topup" keeps its 1. Both are summed: 2 + 1
    // = 3 and 20 + 5 = 25.
    QTest::newRow("topup rows sort as 2 and still count in the total")
        << R"({"row": [{"product_code": "cash topup", "product_count": 2, "product_total": 20, "row_order": 1},
                      {"product_code": "Topup", "product_count": 1, "product_total": 5, "row_order": 1}]})"
        << QStringList { "cash topup|2|20|2", "Topup|1|5|1", "Total (inc GST)|3|25|3" };
    // The member names "first" and "second" are dropped and their values become the rows. Without
    // a row_order the order is NaN.
    QTest::newRow("row as an object of rows")
        << R"({"row": {"first": {"product_code": "Pie", "product_count": 1, "product_total": 2},
                      "second": {"product_code": "Tea", "product_count": 4, "product_total": 8}}})"
        << QStringList { "Pie|1|2|nan", "Tea|4|8|nan", "Total (inc GST)|5|10|3" };
    // A value that is present but not a number differs from a missing one: it turns the total of
    // its own column into NaN. Here "many" spoils the count and true spoils the sales.
    QTest::newRow("a value that is no number spoils its total only")
        << R"({"row": [{"product_code": "Pie", "product_count": "many", "product_total": 3},
                      {"product_code": "Tea", "product_count": 1, "product_total": true}]})"
        << QStringList { "Pie|nan|3|nan", "Tea|1|nan|nan", "Total (inc GST)|nan|nan|3" };
    // The bare 7 is not an object and gives no row. A missing product_code only leaves the
    // description empty, and the row still counts in the total.
    QTest::newRow("row without product_code and other members ignored")
        << R"({"row": [{"product_count": 2, "product_total": 1, "colour": "red"}, 7]})"
        << QStringList { "|2|1|nan", "Total (inc GST)|2|1|3" };
}

void TestProductSummary::fromJSONReadsRows()
{
    QFETCH(QString, json);
    QFETCH(QStringList, rows);
    const auto result = ProductSummaryModel::fromJSON(json);
    QVERIFY(result.has_value());
    QCOMPARE(rowsText(*result), rows);
    for (const ProductSummaryModel &row : *result)
        QVERIFY(row.productId.isEmpty());
}

void TestProductSummary::textThatIsNotJsonGivesNoList()
{
    // Having no list differs from a list that holds just the total, so a caller can tell an
    // unreadable answer from an empty report.
    QVERIFY(!ProductSummaryModel::fromJSON(QStringLiteral("<html>502 Bad Gateway</html>")).has_value());
    QVERIFY(!ProductSummaryModel::fromJSON(QString()).has_value());
}

void TestProductSummary::topLevelMemberNamesAreLogged()
{
    // ignoreMessage also fails the test when the named message does not arrive, so these two lines
    // are the actual check.
    QTest::ignoreMessage(QtDebugMsg, "\tkeyname is: row");
    QTest::ignoreMessage(QtDebugMsg, "\tkeyname is: vendor_id");
    QTest::failOnWarning(QRegularExpression(".*"));
    const auto result = ProductSummaryModel::fromJSON(
        QStringLiteral(R"({"vendor_id": "v1", "row": [{"product_code": "Pie", "product_count": 1}]})"));
    // Pie and the total row.
    QCOMPARE(result->size(), 2);
}

void TestProductSummary::listSortsByRowOrderThenDescription()
{
    ProductSummaryListPresenter presenter;
    QAbstractItemModelTester tester(
        presenter.productList(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    presenter.setProductList(ProductSummaryModel::fromJSON(QStringLiteral(R"({"row": [
        {"product_code": "banana", "row_order": 1},
        {"product_code": "late", "row_order": 5},
        {"product_code": "no order"},
        {"product_code": "cash topup", "row_order": 0},
        {"product_code": "Apple", "row_order": 1},
        {"product_code": "cherry", "row_order": 0}]})")));
    // The orders run 0, 1, 1, 2, 3, 5, then the missing one. The cash topup arrived with 0 but was
    // moved to 2, so it follows banana; equal orders fall back on the description.
    const QStringList expected { "cherry", "Apple", "banana", "cash topup", "Total (inc GST)", "late",
        "no order" };
    QCOMPARE(listDescriptions(*presenter.productList()), expected);
    QCOMPARE(presenter.productList()->count(), 7);
    QCOMPARE(presenter.productList()->get(1)->productDescription(), QStringLiteral("Apple"));
}

void TestProductSummary::assigningReplacesRowsInTheSameList()
{
    ProductSummaryListPresenter presenter;
    // Kept to show that assigning swaps the rows and not the list, so whoever holds this pointer
    // goes on seeing the current rows.
    ProductSummaryList *list = presenter.productList();
    QAbstractItemModelTester tester(list, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QStringList notices;
    presenter.addEventListener(PropertyChangeEvent::PROPERTY_CHANGE,
        [&](const Event &e) { notices << e.as<PropertyChangeEvent>()->property; });
    QSignalSpy removed(list, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(list, &QAbstractItemModel::rowsInserted);

    presenter.setProductList(
        ProductSummaryModel::fromJSON(QStringLiteral(R"({"row": [{"product_code": "Pie"}]})")));
    presenter.setProductList(ProductSummaryModel::fromJSON(QStringLiteral(
        R"({"row": [{"product_code": "Tea", "row_order": 1}, {"product_code": "bun", "row_order": 1}]})")));

    QCOMPARE(presenter.productList(), list);
    // "bun" ahead of "Tea" shows that the sort ignores case: by character code the capital T would
    // come first.
    QCOMPARE(listDescriptions(*list), (QStringList { "bun", "Tea", "Total (inc GST)" }));
    QCOMPARE(notices, (QStringList { "productList", "productList" }));
    // The first assignment finds an empty list and has nothing to remove. Each assignment inserts
    // its rows in one step, hence two insertions for five rows.
    QCOMPARE(removed.count(), 1);
    QCOMPARE(inserted.count(), 2);
}

void TestProductSummary::assigningNothingEmptiesAndStillAnnounces()
{
    ProductSummaryListPresenter presenter;
    QAbstractItemModelTester tester(
        presenter.productList(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    presenter.setProductList(
        ProductSummaryModel::fromJSON(QStringLiteral(R"({"row": [{"product_code": "Pie"}]})")));
    QSignalSpy changed(&presenter, &ProductSummaryListPresenter::productListChanged);
    int notices = 0;
    presenter.addEventListener(PropertyChangeEvent::PROPERTY_CHANGE, [&](const Event &) { ++notices; });

    presenter.setProductList(std::nullopt);
    QCOMPARE(presenter.productList()->rowCount(), 0);
    // The cast picks the overload that takes a list. The list is already empty by now, and the
    // assignment is announced all the same, which gives the second notice.
    presenter.setProductList(static_cast<ProductSummaryList *>(nullptr));
    QCOMPARE(presenter.productList()->rowCount(), 0);
    QCOMPARE(notices, 2);
    QCOMPARE(changed.count(), 2);
}

void TestProductSummary::writingTheOwnListChangesNothing()
{
    ProductSummaryListPresenter presenter;
    QAbstractItemModelTester tester(
        presenter.productList(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    presenter.setProductList(
        ProductSummaryModel::fromJSON(QStringLiteral(R"({"row": [{"product_code": "Pie"}]})")));
    int notices = 0;
    presenter.addEventListener(PropertyChangeEvent::PROPERTY_CHANGE, [&](const Event &) { ++notices; });
    QSignalSpy removed(presenter.productList(), &QAbstractItemModel::rowsRemoved);

    // This write goes through the property system, as one from QML would. Source and target are
    // the same rows, so clearing the list before copying would lose them; the write is accepted
    // and leaves everything as it was.
    QVERIFY(presenter.setProperty("productList", QVariant::fromValue(presenter.productList())));
    QCOMPARE(notices, 0);
    QCOMPARE(removed.count(), 0);
    QCOMPARE(presenter.productList()->rowCount(), 2);

    // Another presenter's list gives its rows.
    ProductSummaryListPresenter other;
    other.setProductList(ProductSummaryModel::fromJSON(
        QStringLiteral(R"({"row": [{"product_code": "Tea", "row_order": 1}]})")));
    QVERIFY(presenter.setProperty("productList", QVariant::fromValue(other.productList())));
    QCOMPARE(listDescriptions(*presenter.productList()), (QStringList { "Tea", "Total (inc GST)" }));
    QCOMPARE(notices, 1);
}

void TestProductSummary::presenterWritesThroughToItsRecord()
{
    ProductSummaryListPresenter presenter;
    ProductSummaryList *list = presenter.productList();
    QAbstractItemModelTester tester(list, QAbstractItemModelTester::FailureReportingMode::QtTest);
    presenter.setProductList(ProductSummaryModel::fromJSON(
        QStringLiteral(R"({"row": [{"product_code": "Pie", "row_order": 1}]})")));
    // Row 0 is Pie, since its order 1 sorts ahead of the total's 3.
    ProductSummaryPresenter *row = list->get(0);
    QCOMPARE(row->productDescription(), QStringLiteral("Pie"));
    QSignalSpy changed(row, &ProductSummaryPresenter::productModelChanged);
    QSignalSpy dataChanged(list, &QAbstractItemModel::dataChanged);

    // Of these three writes only the first changes anything. The last needs more than a plain
    // comparison, because NaN differs from NaN and would count as a change each time.
    QVERIFY(row->setProperty("productCount", 4.0));
    row->setProductCount(4.0);
    row->setTotalSales(std::nan("")); // already unset: no change
    QCOMPARE(row->productModel().productCount, 4.0);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(dataChanged.count(), 1);
    QCOMPARE(list->data(list->index(0), ProductSummaryList::ProductCountRole).toDouble(), 4.0);
    // The list is sorted by rowOrder, so a write through this property could leave the row out of
    // its place.
    QVERIFY(!row->metaObject()->property(row->metaObject()->indexOfProperty("rowOrder")).isWritable());
}

QTEST_GUILESS_MAIN(TestProductSummary)
#include "tst_productsummary.moc"
