/*
 * Implements IFontDefault as plain stored values. ToQFont starts from the application font and
 * overrides only the family and the size that were actually set, then applies every style flag.
 */
#include "widgets/FontDefault.h"

#include "widgets/HouseStyle.h"

#include <QGuiApplication>

std::shared_ptr<IFontDefault> TFontDefault::New() {
    return std::make_shared<TFontDefault>();
}

std::shared_ptr<IFontDefault> TFontDefault::NewHouse() {
    std::shared_ptr<IFontDefault> font = New();
    font->SetFont(HouseStyle::DefaultFontColor(), HouseStyle::DefaultFontName,
                  HouseStyle::DefaultFontSize, HouseStyle::DefaultFontStyle);
    return font;
}

IFontDefault& TFontDefault::SetFont(const QColor& color, const QString& name, int size,
                                    TFontStyles style) {
    color_ = color;
    name_ = name;
    size_ = size;
    style_ = style;
    return *this;
}

QFont TFontDefault::ToQFont() const {
    QFont font = QGuiApplication::font();
    // An empty name or "default" keeps the application's family; a size of 0 or less keeps the
    // application's size.
    if (!name_.isEmpty() && name_ != QLatin1String("default"))
        font.setFamily(name_);
    if (size_ > 0)
        font.setPointSize(size_);
    ApplyFontStyle(font, style_);
    return font;
}
