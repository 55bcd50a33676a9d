#pragma once

// A test never waits for a person. Every program that kv_add_qtest builds
// links this guard, which installs itself when the QApplication is made:
// a modal window that waits for an answer (a dialog in exec(), which the
// static QMessageBox and QFileDialog functions use too) and that the test did
// not announce is hidden as soon as it shows, which ends its exec(), and the
// running test fails at once with the window's class, object name, title and
// text. Windows shown without waiting (show(), open()) are left alone.
//
// Announcing a modal window:
//   - ModalDriver (tests/dialogs/dialogtestsupport.h) announces the dialogs
//     of its steps still to come while it runs; nothing more to do.
//   - A test that serves a modal window itself keeps an ExpectModal alive
//     while the window may come:
//         const ExpectModal expect("ResetEQDialog"); // windows of that class
//         const ExpectModal any;                     // any modal window
//     or ExpectModal([](const QWidget *w) { ... }) for anything finer.

#include <functional>

class QWidget;

class ExpectModal
{
public:
    using Predicate = std::function<bool(const QWidget *)>;

    // Modal windows of this class (its most derived one); null for any.
    explicit ExpectModal(const char *className = nullptr);
    explicit ExpectModal(Predicate accepts);
    ~ExpectModal();
    ExpectModal(const ExpectModal &) = delete;
    ExpectModal &operator=(const ExpectModal &) = delete;

    bool accepts(const QWidget *window) const { return m_accepts(window); }

private:
    Predicate m_accepts;
};
