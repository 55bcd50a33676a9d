// Scenes: scene files saved and loaded on the PC, the presets inside the
// amplifier, and the question whether to save a modified scene on the way
// out. The file format is the device model's; the window chooses the path,
// checks the file before anything changes, and says what went wrong.

#include "kv260form.h"

#include "attributecatalogue.h"
#include "closequestionform.h"
#include "logging.h"
#include "mzdeviceattribute.h"
#include "mzvirtualdevicekv260.h"
#include "presetnames.h"
#include "scenefiledialog.h"
#include "sceneimage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QScopedValueRollback>

namespace {

QString shownPath(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

// ---------------------------------------------------------------------------
// Scene files

void KV260Form::mDealSaveFile()
{
    saveSceneAsked(false);
    m_saveDialog.hide();
}

void KV260Form::mDealLoadFile()
{
    const QString path = kvAskOpenFileName(nullptr, QString(), QString(), kvSceneFileFilter());
    if (!path.isEmpty())
        loadSceneFrom(path, true);
    m_loadDialog.hide();
}

void KV260Form::on_SaveClick(QString str)
{
    if (!str.isEmpty())
        saveSceneTo(str, false);
}

void KV260Form::on_CallClick(QString str)
{
    if (str.isEmpty())
        return;
    qCDebug(kvLogWindow) << "导入路径：" << str;
    // The call name dialog keeps the links as they are.
    loadSceneFrom(str, false);
}

bool KV260Form::saveSceneAsked(bool closing)
{
    // The seam gives a name without a suffix its ".sce".
    const QString path = kvAskSaveFileName(nullptr, QString(), QString(), kvSceneFileFilter());
    if (path.isEmpty()) {
        if (closing)
            showSceneNotice(QMessageBox::Information, tr("没有选择保存的文件，场景未保存，程序没有退出。"));
        return false;
    }
    return saveSceneTo(path, closing);
}

bool KV260Form::saveSceneTo(const QString &path, bool closing)
{
    // A failed save leaves the file as it was and the scene marked modified.
    if (m_device->saveSceneFile(path))
        return true;
    QString text = tr("场景文件保存失败：\n%1").arg(shownPath(path));
    if (closing)
        text += QLatin1Char('\n') + tr("场景未保存，程序没有退出。");
    showSceneNotice(QMessageBox::Warning, text);
    return false;
}

bool KV260Form::loadSceneFrom(const QString &path, bool unlinkFirst)
{
    // While the link is being made the file could be neither sent nor kept:
    // the amplifier's records, read once it answers, would overwrite it.
    if (m_device->linkState() == LinkState_Connecting) {
        showSceneNotice(QMessageBox::Information,
                        tr("正在连接放大器，场景文件没有导入，请在连接完成后再导入：\n%1").arg(shownPath(path)));
        return false;
    }
    // Read and checked before the links are cut or anything is sent: a file
    // that is no scene must not leave the amplifier half changed.
    QByteArray data;
    switch (m_device->readSceneFile(path, &data)) {
    case MZVirtualDevice::SceneFile_Ok:
        break;
    case MZVirtualDevice::SceneFile_WrongSize:
        showSceneNotice(QMessageBox::Warning, tr("不是场景文件，场景文件的大小是%1字节：\n%2")
                                                  .arg(QString::number(kSceneImageSize), shownPath(path)));
        return false;
    case MZVirtualDevice::SceneFile_Unreadable:
        showSceneNotice(QMessageBox::Warning, tr("无法读取场景文件：\n%1").arg(shownPath(path)));
        return false;
    }
    if (unlinkFirst)
        unlinkAllChannels();
    // Offline the channels are decoded one by one: live links would copy
    // each group's last channel over the others.
    if (!decodeWithLinksSuspended([this, &data] { return m_device->loadSceneData(data); })) {
        showSceneNotice(QMessageBox::Warning, tr("无法读取场景文件：\n%1").arg(shownPath(path)));
        return false;
    }
    // What the user should know about the file, in one message.
    QStringList notes;
    // Files of older programs carry another header and load all the same;
    // the user should know that the file may be no scene at all.
    if (!data.startsWith(kSceneMagic))
        notes << tr("文件头不是“%1”，可能不是本软件保存的场景，已照常导入：\n%2")
                     .arg(QLatin1String(kSceneMagic), shownPath(path));
    // The device model has brought them into range before anything showed,
    // kept or sent them.
    if (m_device->sceneValuesLimited())
        notes << tr("场景文件中有些数值超出了允许的范围，已限制在范围之内：\n%1").arg(shownPath(path));
    if (!notes.isEmpty())
        showSceneNotice(QMessageBox::Warning, notes.join(QStringLiteral("\n\n")));
    return true;
}

void KV260Form::showSceneResult(const MZExeResult *r)
{
    // The amplifier refused or garbled a piece of a scene sent to it: it
    // keeps the scene it had, and the channels are read back.
    const MZDeviceAttribute *attribute = r->attribute();
    if (r->result() == ExeResult_Failed && attribute && attribute->id() == AttributeID_KV260_SceneData)
        showSceneNotice(QMessageBox::Warning, tr("放大器没有接受这个场景，仍保留原来的设置。"));
}

void KV260Form::showSceneNotice(QMessageBox::Icon icon, const QString &text)
{
    // Without a parent, like the window's other notices: as a child it would
    // take the window's dark sheet, light text on a light box.
    m_sceneNotice = std::make_unique<QMessageBox>(icon, tr("提示!"), text, QMessageBox::Ok);
    m_sceneNotice->setObjectName(QStringLiteral("sceneNotice"));
    m_sceneNotice->button(QMessageBox::Ok)->setText(tr("确定"));
    m_sceneNotice->show();
}

// ---------------------------------------------------------------------------
// Presets

void KV260Form::unlinkAllChannels()
{
    m_device->findAttribute(AttributeID_KV260_FreeLink)->mSetValue(FreeLinkBit8Channel());
}

void KV260Form::slot_mModesChecked(int index)
{
    // One load, after the links are cut; the amplifier's answer brings the
    // channels and the system record (with the preset's links) back.
    unlinkAllChannels();
    static_cast<MZDeviceAttributeMode *>(m_device->findAttribute(AttributeID_KV260_Mode))->mLoadMode(index);
}

void KV260Form::on_SaveModeClick(int num)
{
    if (num < 1 || num > 6 || !m_saveNameDialog || !m_callNameDialog)
        return;
    const QString name = m_saveNameDialog->getModeText(num);
    m_callNameDialog->setModeText(num, name);
    m_device->findAttribute(AttributeID_KV260_SaveModeName)->mSetValue(kvPresetNameRecord(num, name));
    m_device->findAttribute(AttributeID_KV260_LoadModeName)->mUpdateAttribute();
}

// ---------------------------------------------------------------------------
// Close

void KV260Form::mDealClose()
{
    // The question is asked on the way out, for the window manager's close too.
    close();
}

bool KV260Form::askToSaveBeforeClosing()
{
    if (m_askingToClose)
        return false; // a second close while the first one still asks
    if (!m_device->isSceneModified())
        return true;
    const QScopedValueRollback<bool> asking(m_askingToClose, true);
    int answer = 0;
    {
        CloseQuestionForm question;
        answer = question.exec();
    }
    switch (answer) {
    case 2: // 是: only a saved scene lets the window go
        return saveSceneAsked(true);
    case 3: // 否
        return true;
    default: // 取消, or the question's own close button
        return false;
    }
}

void KV260Form::closeNotices()
{
    // The notices have no parent (scene messages, a time-out, an unknown
    // amplifier, a failed hot-plug watch): any of them left open would keep
    // the program running without its window.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *box = qobject_cast<QMessageBox *>(w);
        if (box && box->isVisible() && !box->parentWidget())
            box->close();
    }
}
