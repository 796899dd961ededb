/*
 * Turns report records into the sorted rows of a list model and replaces them wholesale on an
 * assignment. Records given to setProductList go to replaceRows, which retires the old row
 * presenters, builds and sorts new ones and inserts them in one step; views then read them by role
 * through data(). A later edit of a row's presenter comes back through its productModelChanged
 * signal and leaves the model as dataChanged. The list object stays the same throughout, so
 * holders of its pointer see new contents and not a new list.
 */
#include "ProductSummaryListPresenter.h"

#include "PropertyChangeEvent.h"

#include <algorithm>
#include <cmath>

ProductSummaryList::ProductSummaryList(QObject *parent)
    : QAbstractListModel(parent)
{
}

int ProductSummaryList::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent is itself a row and has no children.
    return parent.isValid() ? 0 : count();
}

QVariant ProductSummaryList::data(const QModelIndex &index, int role) const
{
    // An index past the current rows, such as one kept from before a replacement, gives an invalid
    // QVariant instead of a read outside the vector.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ProductSummaryPresenter *row = _rows[size_t(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case ProductDescriptionRole:
        return row->productDescription();
    case ProductIdRole:
        return row->productId();
    case ProductCountRole:
        return row->productCount();
    case TotalSalesRole:
        return row->totalSales();
    case RowOrderRole:
        return row->rowOrder();
    case PresenterRole:
        return QVariant::fromValue(const_cast<ProductSummaryPresenter *>(row));
    default:
        return {};
    }
}

QHash<int, QByteArray> ProductSummaryList::roleNames() const
{
    return {
        { ProductIdRole, "productId" },
        { ProductDescriptionRole, "productDescription" },
        { ProductCountRole, "productCount" },
        { TotalSalesRole, "totalSales" },
        { RowOrderRole, "rowOrder" },
        { PresenterRole, "presenter" },
    };
}

ProductSummaryPresenter *ProductSummaryList::get(int row) const
{
    if (row < 0 || row >= count())
        return nullptr;
    return _rows[size_t(row)];
}

bool ProductSummaryList::lessThan(const ProductSummaryPresenter &a, const ProductSummaryPresenter &b)
{
    const double ra = a.rowOrder();
    const double rb = b.rowOrder();
    const bool aNumbered = !std::isnan(ra);
    const bool bNumbered = !std::isnan(rb);
    // Unset numbers are settled before any numeric comparison: NaN < x and x < NaN are both false,
    // so NaN would pass as equal to every number and the sort would lose its consistent order. Row
    // orders 2, NaN, 1 come out as 1, 2, NaN.
    if (aNumbered != bNumbered)
        return aNumbered;
    if (aNumbered && ra != rb)
        return ra < rb;
    return QString::compare(a.productDescription(), b.productDescription(), Qt::CaseInsensitive) < 0;
}

void ProductSummaryList::replaceRows(const QList<ProductSummaryModel> &rows)
{
    const int before = count();
    if (!_rows.empty()) {
        beginRemoveRows(QModelIndex(), 0, count() - 1);
        std::vector<ProductSummaryPresenter *> gone;
        // The rows leave the vector between the begin and end calls, so count() is already 0 when
        // views learn of the removal.
        gone.swap(_rows);
        endRemoveRows();
        // A view may still hold a removed row's presenter until its delegates are gone.
        for (ProductSummaryPresenter *row : gone)
            row->deleteLater();
    }

    std::vector<ProductSummaryPresenter *> fresh;
    fresh.reserve(size_t(rows.size()));
    for (const ProductSummaryModel &model : rows)
        fresh.insert(fresh.begin(), new ProductSummaryPresenter(model, this));
    // The sort must be stable: for two records equal on both keys, an unstable one could leave
    // them in either order.
    std::stable_sort(fresh.begin(), fresh.end(),
        [](const ProductSummaryPresenter *a, const ProductSummaryPresenter *b) { return lessThan(*a, *b); });
    // An empty report skips the insertion, since its range would run from 0 to -1, which the model
    // protocol does not allow.
    if (!fresh.empty()) {
        beginInsertRows(QModelIndex(), 0, int(fresh.size()) - 1);
        _rows = std::move(fresh);
        endInsertRows();
    }
    for (int i = 0; i < count(); ++i) {
        connect(_rows[size_t(i)], &ProductSummaryPresenter::productModelChanged, this,
            [this, row = _rows[size_t(i)]] {
                // The position is looked up when the signal arrives. A replaced presenter lives on
                // until its deferred deletion and may still signal; it is no longer found then and
                // is ignored.
                const auto it = std::find(_rows.begin(), _rows.end(), row);
                if (it == _rows.end())
                    return;
                const QModelIndex changed = index(int(it - _rows.begin()));
                emit dataChanged(changed, changed);
            });
    }
    // Compared with the count before the removal, so replacing three rows by three others emits no
    // countChanged.
    if (count() != before)
        emit countChanged();
}

QList<ProductSummaryModel> ProductSummaryList::models() const
{
    QList<ProductSummaryModel> out;
    for (const ProductSummaryPresenter *row : _rows)
        out.append(row->productModel());
    return out;
}

ProductSummaryListPresenter::ProductSummaryListPresenter(QObject *parent)
    : EventDispatcher(parent)
    , _productList(new ProductSummaryList(this))
{
}

void ProductSummaryListPresenter::setProductList(const std::optional<QList<ProductSummaryModel>> &rows)
{
    _productList->replaceRows(rows.value_or(QList<ProductSummaryModel>()));
    emit productListChanged();
    // The list object is the same before and after, so the event carries one pointer twice; what
    // changed is its rows.
    const QVariant list = QVariant::fromValue(_productList);
    dispatchEvent(PropertyChangeEvent(QStringLiteral("productList"), list, list));
}

void ProductSummaryListPresenter::setProductList(ProductSummaryList *list)
{
    if (list == _productList)
        return;
    // models() gives copies of the records, so new presenters are built here and the other list
    // keeps its own.
    if (list)
        setProductList(list->models());
    else
        setProductList(std::nullopt);
}
