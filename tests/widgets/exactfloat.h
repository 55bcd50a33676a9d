#pragma once

#include <QtTest>

// QCOMPARE forgives floats a relative difference of 1e-5; the numbers of the
// widget kit must come out to the last bit. Widened to double, two different
// floats never compare equal, and a failure still prints both numbers.
#define KV_COMPARE_FLOAT(actual, expected) QCOMPARE(double(actual), double(float(expected)))
