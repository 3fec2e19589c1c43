#pragma once

#include <QString>
#include <memory>

class QComboBox;
class TQueryComponent;

class IComboBoxUtils {
public:
    virtual ~IComboBoxUtils() = default;
    // The combo's items become the non-empty values of the table's field, ordered by it, as the
    // database returns them (duplicates stay). Table and field must exist; database errors
    // reach the caller.
    virtual IComboBoxUtils& FillFromTable(QComboBox* combo, const QString& tableName,
                                          const QString& fieldName) = 0;
    // The same statement on a window's query, attached to its connection beforehand.
    virtual IComboBoxUtils& FillFromTable(QComboBox* combo, TQueryComponent* query,
                                          const QString& tableName, const QString& fieldName) = 0;
};

class TComboBoxUtils final : public IComboBoxUtils {
public:
    static std::shared_ptr<IComboBoxUtils> New();

    IComboBoxUtils& FillFromTable(QComboBox* combo, const QString& tableName,
                                  const QString& fieldName) override;
    IComboBoxUtils& FillFromTable(QComboBox* combo, TQueryComponent* query,
                                  const QString& tableName, const QString& fieldName) override;
};
