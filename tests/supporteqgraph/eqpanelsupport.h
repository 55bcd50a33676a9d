#pragma once

#include "coordinateserial.h"
#include "eqgraphsupport.h"
#include "eqgraphlayout.h"
#include "eqpanel.h"
#include "graphicseqpoint.h"
#include "mzstatevalue.h"

#include <QColor>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QVector>

// The EQ graph as the EQ page builds it: "CHTotal" (the points the user drags,
// eight holders each, one per channel), "CH1".."CH8" (one holder each, kept
// equal to the CHTotal holders of their channel by mirror synchronizers, their
// own curves), and three dynamic-EQ points.
namespace eqpage {

constexpr int kBandCount = 31;
constexpr int kLowPass = 31;  // point index in a channel series
constexpr int kHighPass = 32;
constexpr int kChannelPoints = 33;
constexpr int kChannels = 8;

inline QRectF bandLimits() { return eqBandLimits(); }

inline QVector<GraphicsEQPointInit> channelRecords() { return eqChannelPointRecords(); }

inline EQPointValue band(float frequency, float gain = 0.0f, float q = 1.0f, quint8 type = NormalEQPointType_Peak)
{
    return EQPointValue::make(type, frequency, gain, q);
}

inline EQPointValueSlope filter(float frequency, quint8 slope = SlopeType_12dB, quint8 curve = CurveType_Linkwitz)
{
    return EQPointValueSlope::make(frequency, slope, curve);
}

// Gives the point its kind and holders and binds holder 0.
inline void setUpPoint(GraphicsEQPoint *p, int index, int holders, const EQPointValue &bandValue,
                       const EQPointValueSlope &filterValue)
{
    if (index == kLowPass || index == kHighPass) {
        for (int h = 0; h < holders; ++h)
            p->addState(filterValue);
        p->changeState(0);
        p->setPointKind(index == kLowPass ? EQPointKind_LowPass : EQPointKind_HighPass);
    } else {
        for (int h = 0; h < holders; ++h)
            p->addState(bandValue);
        p->changeState(0);
        p->setPointKind(EQPointKind_Band);
    }
}

// Builds the graph on a panel that already has its size. With allCurves every
// channel's curve is drawn (all curve switches on), else only CHTotal's.
inline void build(EQPanel &panel, MZWSSList &mirrors, bool allCurves = false)
{
    const QVector<GraphicsEQPointInit> records = channelRecords();
    panel.addPointSeries(records.constData(), records.size(), QStringLiteral("CHTotal"));
    for (int c = 1; c <= kChannels; ++c)
        panel.addPointSeries(records.constData(), records.size(), QStringLiteral("CH%1").arg(c));
    panel.addPointSeries(records.constData(), 3, QString());

    panel.xAxis.labelFormat = QStringLiteral("%.0fHz");
    panel.yAxis.labelFormat = QStringLiteral("%.0fdB");
    panel.updateAxisLength();
    panel.yAxis.setLinearTicks(-12, 12, 3);
    panel.xAxis.setTicks(eqFrequencyTicks());
    panel.xAxis.updateTickLengths();
    panel.setAxisColor(QColor(0x6D, 0x75, 0x7A));
    panel.axisCrossX = 0;
    panel.axisCrossY = -12;
    panel.updateAxisOrigin();
    panel.createCurves();
    const QColor colours[] = {QColor(0x3C, 0x85, 0xB3), QColor(0xD8, 0xB5, 0x6A), QColor(0x56, 0xA5, 0x10),
                              QColor(0x10, 0xA5, 0x95), QColor(0x2E, 0x64, 0xE0), QColor(0xA3, 0x2E, 0xE0),
                              QColor(0xD2, 0x28, 0x74), QColor(0x8B, 0x3A, 0x3A), QColor(0xD2, 0x7C, 0x28)};
    for (int i = 0; i <= kChannels; ++i)
        panel.setCurveColor(i, colours[i]);
    for (int s = 1; s < panel.pointSeriesCount(); ++s) {
        panel.pointSeries(s)->visible = false;
        panel.curve(s)->visible = allCurves && s <= kChannels;
    }

    for (int s = 0; s < panel.pointSeriesCount(); ++s) {
        const int count = s <= kChannels ? kChannelPoints : 3;
        for (int k = 0; k < count; ++k)
            panel.point(s, k)->seriesIndex = s;
    }
    for (int c = 1; c <= kChannels; ++c) {
        for (int k = 0; k < kChannelPoints; ++k)
            setUpPoint(panel.point(c, k), k, 1, band(20), filter(20));
    }
    for (int k = 0; k < kChannelPoints; ++k) {
        const float start = 20 + 200 * float(k + 1);
        const float filterStart = k == kLowPass ? 20600.0f : 19.3f;
        setUpPoint(panel.point(0, k), k, kChannels, band(start), filter(filterStart));
    }
    for (int k = 0; k < 3; ++k)
        setUpPoint(panel.point(kChannels + 1, k), k, 6, band(220 + 200 * float(k)), filter(20));

    for (int c = 1; c <= kChannels; ++c) {
        for (int k = 0; k < kChannelPoints; ++k) {
            MZWidgetSysnchronizerStateValue *mirror = mirrors.createSynchronizer();
            mirror->addStateValue(panel.point(0, k)->state(c - 1));
            mirror->addStateValue(panel.point(c, k)->state(0));
        }
    }
    mirrors.connectAll();
    // Every channel starts as its CHTotal holder (as after loading a scene).
    mirrors.syncFrom(0);
    panel.updateAllCurves();
}

} // namespace eqpage

// Mouse events as the window system delivers them: sent to one widget, in its
// own coordinates, and passed up to the parents while nobody accepts them.
namespace mouse {

inline void send(QWidget *target, QEvent::Type type, const QPoint &local, Qt::MouseButton button,
                 Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(local), QPointF(target->mapTo(target->window(), local)),
                      QPointF(target->mapToGlobal(local)), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

inline void press(QWidget *target, const QPoint &local)
{
    send(target, QEvent::MouseButtonPress, local, Qt::LeftButton, Qt::LeftButton);
}

inline void move(QWidget *target, const QPoint &local)
{
    send(target, QEvent::MouseMove, local, Qt::NoButton, Qt::LeftButton);
}

inline void release(QWidget *target, const QPoint &local)
{
    send(target, QEvent::MouseButtonRelease, local, Qt::LeftButton, Qt::NoButton);
}

} // namespace mouse
