#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QHash>
#include <QPair>
#include <QString>
#include <QTranslator>

// A catalogue given as a table of (context, source text) -> translation, so a
// test also sees that each text is asked in the right context. Installed for
// the guard's life.
class TableTranslator : public QTranslator
{
public:
    using Key = QPair<QByteArray, QString>;

    explicit TableTranslator(QHash<Key, QString> texts) : m_texts(std::move(texts))
    {
        QCoreApplication::installTranslator(this);
    }
    ~TableTranslator() override { QCoreApplication::removeTranslator(this); }

    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        // A null answer lets the source text stand, as an empty catalogue entry does.
        return m_texts.value({QByteArray(context), QString::fromUtf8(sourceText)});
    }

private:
    QHash<Key, QString> m_texts;
};
