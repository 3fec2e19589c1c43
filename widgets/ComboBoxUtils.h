#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class QComboBox;

class IComboBoxUtils {
public:
    virtual ~IComboBoxUtils() = default;
    // The combo's items become the given values, in their order.
    virtual IComboBoxUtils& Fill(QComboBox* combo, const QStringList& values) = 0;
};

class TComboBoxUtils final : public IComboBoxUtils {
public:
    static std::shared_ptr<IComboBoxUtils> New();

    IComboBoxUtils& Fill(QComboBox* combo, const QStringList& values) override;
};
