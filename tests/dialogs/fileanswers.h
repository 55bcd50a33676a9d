#pragma once

// Answers the scene-file dialogs in place of the user, through the seam.

#include "scenefiledialog.h"

#include <QList>
#include <QString>

#include <utility>

// Answers every file dialog with one path for the test's life and keeps what
// was asked.
class FileAnswers
{
public:
    explicit FileAnswers(QString answer)
    {
        m_previous = kvSetFileDialogFunction([this, answer](const KvFileQuestion &q) {
            questions.append(q);
            return answer;
        });
    }
    ~FileAnswers() { kvSetFileDialogFunction(std::move(m_previous)); }
    FileAnswers(const FileAnswers &) = delete;
    FileAnswers &operator=(const FileAnswers &) = delete;

    QList<KvFileQuestion> questions;

private:
    KvFileDialogFunction m_previous;
};
