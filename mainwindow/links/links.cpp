// Linked channels share what the EQ page and the strips keep per channel:
// the 33 points of "CHTotal", the strip's gain and the EQ pass. The amplifier
// copies a leader's settings to its followers itself (the device model stops
// the followers' frames); here the window keeps what it shows alike.

#include "kv260form.h"

#include "attributecatalogue.h"
#include "freelinkdialog.h"
#include "graphicseqpoint.h"
#include "mzcheckbox.h"
#include "mzcombinationwidgetch.h"
#include "mzcombinationwidgetsc.h"
#include "mzcombinationwidgetscitem.h"
#include "mzdeviceattribute.h"
#include "mzfreelinkwidget.h"
#include "mzlineedit.h"
#include "mzvirtualdevicekv260.h"
#include "ui_kv260form.h"

#include <QComboBox>

#include <utility>

namespace {

constexpr int kChannels = 8;
constexpr int kBands = 31;
constexpr int kTotalPoints = 33;

// One byte per channel: unlinked, and CH1 leading CH2, CH3 CH4, and so on.
const FreeLinkBit8Channel kUnlinked;
const FreeLinkBit8Channel kLeftRight = {{0x03, 0x02, 0x0C, 0x08, 0x30, 0x20, 0xC0, 0x80}};

// Group d lists the channels whose bits are set in byte d, ascending, with d
// itself moved to the front when its own bit is set.
FreeJointRelations relationsFromMasks(const FreeLinkBit8Channel &masks, int groups)
{
    FreeJointRelations r;
    r.groupCount = groups;
    for (int d = 0; d < groups; ++d) {
        FreeJointGroup &g = r.groups[d];
        for (int bit = 0; bit < kChannels; ++bit) {
            if (masks.relations[d] & (1u << bit))
                g.members[g.memberCount++] = bit;
        }
        for (int i = 0; i < g.memberCount; ++i) {
            if (g.members[i] == d) {
                std::swap(g.members[i], g.members[0]);
                break;
            }
        }
    }
    return r;
}

} // namespace

void KV260Form::appendLinkGroup(MZWSSList &list, const int *channels, int count)
{
    const auto totalPoint = [this](int k) {
        return k < kBands ? m_eqPoints[k] : (k == kBands ? m_lowPassPoint : m_highPassPoint);
    };
    const std::array<MZCombinationWidgetCH *, kChannels> strips = channelStrips();
    for (int k = 0; k < kTotalPoints; ++k) {
        MZWidgetSysnchronizerStateValue *sync = list.createSynchronizer();
        for (int i = 0; i < count; ++i)
            sync->addStateValue(totalPoint(k)->state(channels[i]));
    }
    MZWidgetSysnchronizerStateValue *gain = list.createSynchronizer();
    for (int i = 0; i < count; ++i)
        gain->addStateValue(strips[channels[i]]->getGainEdit()->state(0));
    MZWidgetSysnchronizerStateValue *pass = list.createSynchronizer();
    for (int i = 0; i < count; ++i)
        pass->addStateValue(ui->eqParams_checkbox_pass->state(channels[i]));
}

void KV260Form::buildJointSyncLists()
{
    static const int pairs[3][2] = {{0, 1}, {2, 3}, {4, 5}};
    static const int front[4] = {0, 1, 2, 3};
    for (int n = 0; n < 3; ++n) {
        appendLinkGroup(m_jointLists[n], pairs[n], 2);
        m_jointLists[n].disconnectAll();
    }
    appendLinkGroup(m_jointLists[3], front, 4);
    m_jointLists[3].disconnectAll();
}

void KV260Form::buildLinkSyncGroup(const int *channels, int count)
{
    appendLinkGroup(m_freeLinkList, channels, count);
    // While a scene is decoded the members keep what the scene holds.
    if (m_linksSuspended) {
        m_freeLinkList.disconnectAll();
        return;
    }
    m_freeLinkList.connectAll();
    if (m_device->linkState() == LinkState_Disconnected)
        m_freeLinkList.syncFrom(0);
}

bool KV260Form::decodeWithLinksSuspended(const std::function<bool()> &decode)
{
    // Channel by channel through live links, each group would end with its
    // last channel's values everywhere.
    const bool wasSuspended = m_linksSuspended;
    m_linksSuspended = true;
    m_freeLinkList.disconnectAll();
    for (MZWSSList &list : m_jointLists)
        list.disconnectAll();
    const bool ok = decode();
    m_linksSuspended = wasSuspended;
    if (!wasSuspended) {
        // Reconnecting copies nothing: every channel keeps its decoded values.
        m_freeLinkList.connectAll();
        QComboBox *const joint[4] = {ui->main_combo_jaOverall1, ui->main_combo_jaOverall2,
                                     ui->main_combo_jaOverall3, ui->main_combo_jaOverall4};
        for (int n = 0; n < 4; ++n) {
            if (joint[n]->currentIndex() > 0)
                m_jointLists[n].connectAll();
        }
    }
    return ok;
}

void KV260Form::mDealFreeLinkChanged(FreeLinkBit8Channel r)
{
    // CH7 and CH8 lead no group.
    const FreeJointRelations relations = relationsFromMasks(r, 6);
    m_freeLinkList.clear();
    for (int d = 0; d < relations.groupCount; ++d) {
        const FreeJointGroup &g = relations.groups[d];
        if (g.memberCount > 0)
            buildLinkSyncGroup(g.members, g.memberCount);
    }

    const int current = currentChannel() - 1;
    int reference = current;
    for (int c = kChannels - 1; c >= 0; --c) {
        if (c != current && (r.relations[c] & (1u << current))) {
            reference = c;
            break;
        }
    }
    // A pair adjusted jointly keeps its first flags while its combo is on,
    // also across the channel switch that its own combo makes.
    QComboBox *const pairs[3] = {ui->main_combo_jaOverall1, ui->main_combo_jaOverall2, ui->main_combo_jaOverall3};
    const std::array<MZCombinationWidgetCH *, kChannels> strips = channelStrips();
    for (int k = 0; k < kChannels; ++k) {
        const bool inJointPair = k < 6 && pairs[k / 2]->currentIndex() > 0;
        strips[k]->setLinkFlagVisible(inJointPair || ((r.relations[reference] & (1u << k)) &&
                                                      !strips[k]->getChannelButton()->isChecked()));
    }
}

void KV260Form::mDealFreeLinkChanged(FreeJointRelations *r)
{
    // The relations come from outside this window: a missing list, an empty
    // group or a leader that is no channel must not write past the masks.
    if (!r)
        return;
    FreeLinkBit8Channel masks;
    const int groups = qBound(0, r->groupCount, FreeJointRelations::capacity);
    for (int g = 0; g < groups; ++g) {
        const FreeJointGroup &group = r->groups[g];
        const int members = qBound(0, group.memberCount, FreeJointGroup::capacity);
        if (members == 0 || group.members[0] < 0 || group.members[0] >= kChannels)
            continue;
        for (int i = 0; i < members; ++i) {
            const int m = group.members[i];
            if (m >= 0 && m < kChannels)
                masks.relations[group.members[0]] |= quint8(1u << m);
        }
    }
    m_device->findAttribute(AttributeID_KV260_FreeLink)->mSetValue(QVariant::fromValue(masks));
}

void KV260Form::on_main_checkbox_lrLink_toggled(bool checked)
{
    ui->main_widget_freellink->setEnabled(!checked);
    ui->main_widget_freellink->mSetValue(checked ? kLeftRight : kUnlinked);
}

void KV260Form::mDealLinkMode(int nMode)
{
    ui->main_widget_freellink->setEnabled(nMode != 1);
    if (nMode == 1)
        ui->main_widget_freellink->mSetValue(kLeftRight);
}

void KV260Form::mDealOnLRLink(bool bLRLink)
{
    ui->main_checkbox_lrLink->setChecked(bLRLink);
}

void KV260Form::jointAdjustChanged(int n, int index)
{
    const bool on = index > 0;
    if (on)
        m_jointLists[n].connectAll();
    else
        m_jointLists[n].disconnectAll();

    MZCombinationWidgetCH *const strips[4][4] = {{ui->main_widget_ch1, ui->main_widget_ch2},
                                                 {ui->main_widget_ch3, ui->main_widget_ch4},
                                                 {ui->main_widget_ch5, ui->main_widget_ch6},
                                                 {ui->main_widget_ch1, ui->main_widget_ch2, ui->main_widget_ch3,
                                                  ui->main_widget_ch4}};
    // The speakers of the delay panel, counted FL FR RL RR centre SUB.
    static const int speakers[4][4] = {{0, 1}, {2, 3}, {4, 5}, {0, 1, 2, 3}};
    const int members = n == 3 ? 4 : 2;
    MZCombinationWidgetSC *sc = ui->main_widget_chcontrol;
    for (int i = 0; i < members; ++i) {
        MZCombinationWidgetSCItem *item = sc->getItem(MZCombinationWidgetSC::SpeakerItems[speakers[n][i]]);
        if (n == 3) {
            strips[n][i]->setLinkFlag2Visible(on);
            item->setLinkFlag2Visible(on);
        } else {
            strips[n][i]->setLinkFlagVisible(on);
            item->setLinkFlagVisible(on);
        }
    }
    // The reference channel becomes the one shown.
    if (on && index <= members)
        strips[n][index - 1]->getChannelButton()->setChecked(true);
}

void KV260Form::on_main_combo_jaOverall1_currentIndexChanged(int index) { jointAdjustChanged(0, index); }
void KV260Form::on_main_combo_jaOverall2_currentIndexChanged(int index) { jointAdjustChanged(1, index); }
void KV260Form::on_main_combo_jaOverall3_currentIndexChanged(int index) { jointAdjustChanged(2, index); }
void KV260Form::on_main_combo_jaOverall4_currentIndexChanged(int index) { jointAdjustChanged(3, index); }

void KV260Form::mDealFreelinkCheckBox(bool bToggled)
{
    const std::array<QAbstractButton *, kChannels> boxes = linkBoxes();
    int channel = -1;
    for (int k = 0; k < kChannels; ++k) {
        if (sender() == boxes[k])
            channel = k;
    }
    MZDeviceAttribute *link = m_device->findAttribute(AttributeID_KV260_FreeLink);
    const QVariant value = link->value();
    FreeLinkBit8Channel masks; // unlinked stands in for a value of another kind
    if (value.canConvert<FreeLinkBit8Channel>())
        masks = value.value<FreeLinkBit8Channel>();

    if (bToggled) {
        FreeJointRelations relations = relationsFromMasks(masks, kChannels);
        MZFreeJointDevice *view = m_freeLinkDialog.freeJointDevice();
        view->mSetRelations(&relations);
        view->mSetCurrentByIndex(channel);
        // OK has handed its relations on before the dialog ends; Cancel ends with 1.
        if (m_freeLinkDialog.exec() == 1 && channel >= 0)
            boxes[channel]->setChecked(false);
        return;
    }
    // The channel leads nothing any more; a follower stays in its leader's
    // mask until the leader's box is cleared.
    if (channel >= 0)
        masks.relations[channel] = quint8(1u << channel);
    else
        masks.relations[0] = 0x01;
    link->mSetValue(masks);
}
