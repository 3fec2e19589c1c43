#pragma once

#include "widgets/FontStyle.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <memory>

// A font together with its colour, the way the configurators copy fonts onto windows and grids.
// A fresh font is the toolkit's default: name "default", size 0, black, no style.
class IFontDefault {
public:
    virtual ~IFontDefault() = default;
    // Colour, name, size and style, in that order; returns the font itself.
    virtual IFontDefault& SetFont(const QColor& color, const QString& name, int size,
                                  TFontStyles style) = 0;
    virtual QColor Color() const = 0;
    virtual QString Name() const = 0;
    virtual int Size() const = 0;
    virtual TFontStyles Style() const = 0;
    // Name, size and style as a Qt font; "default" and size 0 take the application's font.
    virtual QFont ToQFont() const = 0;
};

class TFontDefault final : public IFontDefault {
public:
    static std::shared_ptr<IFontDefault> New();
    // A new font already set to the house defaults (black "Calibri" 10, no style).
    static std::shared_ptr<IFontDefault> NewHouse();

    IFontDefault& SetFont(const QColor& color, const QString& name, int size,
                          TFontStyles style) override;
    QColor Color() const override { return color_; }
    QString Name() const override { return name_; }
    int Size() const override { return size_; }
    TFontStyles Style() const override { return style_; }
    QFont ToQFont() const override;

private:
    QColor color_ = Qt::black;
    QString name_ = QStringLiteral("default");
    int size_ = 0;
    TFontStyles style_;
};
