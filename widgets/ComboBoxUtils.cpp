/*
 * Replaces a combo box's items with a list and returns itself so calls can be chained.
 */
#include "widgets/ComboBoxUtils.h"

#include "core/Errors.h"
#include "core/LibMessages.h"

#include <QComboBox>

std::shared_ptr<IComboBoxUtils> TComboBoxUtils::New() {
    return std::make_shared<TComboBoxUtils>();
}

IComboBoxUtils& TComboBoxUtils::Fill(QComboBox* combo, const QStringList& values) {
    // A null combo raises QuorvixError before anything is cleared.
    if (!combo)
        throw QuorvixError(LibMessages::ms_param_void);
    combo->clear();
    combo->addItems(values);
    return *this;
}
