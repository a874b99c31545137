#pragma once
// The bar graph's and line chart's scale rules: the number a scale text stands for, the re-fit
// after a type or register count change, the adjustments of a number-mode change, the up-down
// step, and the accepted size.
#include "model/PanelGeometry.h"
#include "model/ValueFormat.h"

#include <QString>

#include <cstdint>

// The scales as the page shows them and as the element stores them.
struct ChartScales {
    QString zeroText;
    QString fullText;
    std::int32_t zero = 0;
    std::int32_t full = 0;
};

// The number a scale text stands for in format `f`: signed as a 32-bit number, unsigned and
// HEX as unsigned 32-bit.
long long ScaleNumberOfText(const QString& text, ValueFormat f);

enum class ChartRefit { Type, Count };
// Brings the scales into the range of a binding of `regs` registers of a `width`-bit type,
// after a type or count change; the stored scales follow the texts.
void RefitScales(ChartScales& s, ValueFormat f, int regs, int width, ChartRefit after);

// From the decimal format `was` to HEX: the bar graph goes by its texts, the line chart by the
// stored scales; the texts then show the stored scales in HEX.
void ScalesToHex(ChartScales& s, ValueFormat was, bool wide, bool line);
// A change of the sign from format `was` (signed or unsigned) to signed (`toSigned`) or
// unsigned: the scales that leave the new range are clamped.
void ScalesToSign(ChartScales& s, ValueFormat was, bool toSigned, bool wide, bool line);

// One press of a scale's up-down inside the range of the format: the zero scale goes up to the
// full one and the full down to the zero, never past. `shown` and `otherShown` are the texts of
// the pressed scale and the other; `s` holds the stored scales. Returns whether `text` changed.
bool StepScaleText(QString& text, const QString& shown, const QString& otherShown, const ChartScales& s, bool full,
                   int delta, ValueFormat f, bool wide);

// Whether a chart's width or height `extent` at `pos` is taken: at least 16 and inside `room`.
constexpr bool ChartExtentAccepted(int extent, int pos, int room)
{
    return extent >= 16 && extent <= room - pos;
}

// The line chart: each sample takes a column and the axis two more, so a chart at `x` takes 2
// samples up to the panel's right edge; `width` columns hold width - 2 samples.
constexpr bool SampleCountAccepted(int samples, int x)
{
    return samples >= 2 && samples <= kPanelWidth - 2 - x;
}
constexpr int SamplesInWidth(int width) { return width - 2; }
constexpr int WidthForSamples(int samples, int width) { return samples + 2 > width ? samples + 2 : width; }
// The line chart's interval, 1..65535.
constexpr bool IntervalAccepted(int interval) { return interval >= 1 && interval <= 65535; }
