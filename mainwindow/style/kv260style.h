#pragma once

#include <QString>

class QWidget;

// The main window's one look: the base sheet that cascades to every control,
// and the fragments that scale fonts and indicators with the window's height.
class KV260Style
{
public:
    // The base sheet: every rule at its design size.
    static QString baseSheet();

    // The window's sheet at its first showing: the base sheet followed by the
    // fragments at scale 1 (the design size is the size at the first resize).
    static QString startSheet();

    // Maps the font families the sheets name (SimHei, 黑体, 微软雅黑, SimSun,
    // Arial) to fonts this system has. Call once, after the application exists.
    static void installFontSubstitutions();

    // The sixteen rules that restate the height-bound sizes at `scale` (the
    // window's height over its design height), in the order they follow the
    // base sheet. Each size is its design value times `scale`, truncated.
    static QString fragments(long double scale);

    // Keeps the window's base style, taken once right after the form is built.
    void takeBase(const QString &base);
    const QString &base() const { return m_base; }

    // After the proportional layout has re-placed the children: records the
    // design size at the first call, then sets base + scaled fragments as the
    // window's sheet (only when that text changed).
    void resized(QWidget *window);

private:
    QString m_base;
};
