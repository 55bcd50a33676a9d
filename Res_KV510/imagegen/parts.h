#pragma once

// The controls' own parts among the built-in images, each painted in the
// state its file stands for: title-bar buttons, plates, round marks, slider
// grooves and handles, lines and flags. The pictures (the delay pad and the
// backgrounds) are in pictures.h.

#include "draw.h"
#include "pictures.h"

namespace imagegen {

// Title-bar buttons: a bare mark on the bar, an accent plate while pressed
// (the close button's plate is red).
void minimiseMark(QPainter &p, QPointF c, const QColor &col);
void maximiseMark(QPainter &p, QPointF c, const QColor &col);
void restoreMark(QPainter &p, QPointF c, const QColor &col);
void closeMark(QPainter &p, QPointF c, const QColor &col);
Paint titleButton(void (*mark)(QPainter &, QPointF, const QColor &), bool pressed, bool closing);

// Plates, with or without a mark.
Paint platePaint(State s, qreal radius = 3);
Paint channelPlate(State s);
Paint linkPlate(State s);
Paint syncPlate(State s);
Paint responsePlate(State s);
Paint arrowPlate(State s, Qt::ArrowType dir);
Paint dropDown(bool pressed);
Paint lightLine(bool checked); // the EQ page's channel selector
Paint statusPlate(bool connected);
Paint confirmPlate(bool pressed);
Paint routeCell(State s);
Paint roundButton(bool pressed);

// Round marks: radio dots, lamps, small toggles.
Paint radioDot(State s, qreal ring, qreal dot);
Paint sourceLamp(bool on);
Paint restoreDot(bool checked);
Paint helpButton(bool pressed);
Paint voiceButton(bool muted);
Paint refreshIcon(State s);
Paint qHandle(Qt::ArrowType dir, bool pressed);

// Slider grooves and handles.
Paint verticalScale(int divisions, qreal zeroAt);
Paint eqScale();
Paint horizontalScale();
Paint faderCap(bool pressed);
Paint knob(bool pressed);

// Lines, flags and small frames.
Paint etched(Qt::Orientation o);
Paint flagBar();
Paint linkedChannel();
Paint phaseFrame();
Paint gridPlate();
Paint smallClose(int look);

} // namespace imagegen
