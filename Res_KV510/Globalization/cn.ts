<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>ADForm</name>
    <message>
        <source>Dialog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>main</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Tip</translation>
    </message>
    <message>
        <source>title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>titleText</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>联调前需要同步左右通道的数据</source>
        <translation>synchronize left and right channels</translation>
    </message>
    <message>
        <source>请选择同步方式</source>
        <translation>Please select a sync method</translation>
    </message>
    <message>
        <source>mainText</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>从左复制到右</source>
        <translation>Copy from left to right</translation>
    </message>
    <message>
        <source>从右复制到左</source>
        <translation>Copy from right to left</translation>
    </message>
    <message>
        <source>rbtn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>确认</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>mainBtn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ADBtn</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CloseQuestionForm</name>
    <message>
        <source>是</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>否</source>
        <translation>No</translation>
    </message>
    <message>
        <source>是否保存场景</source>
        <translation>Whether to save the scene</translation>
    </message>
</context>
<context>
    <name>CombinedFrequencyDialog</name>
    <message>
        <source>Dialog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>main</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>路由设置</source>
        <translation>Route</translation>
    </message>
    <message>
        <source>title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>titleText</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>输入</source>
        <translation>IN</translation>
    </message>
    <message>
        <source>输出</source>
        <translation>OUT</translation>
    </message>
    <message>
        <source>textStyle1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DialogMode</name>
    <message>
        <source>右键修改名称</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>选择</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  调用</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>调用内置音效：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>调用电脑文件：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导入</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>  保存</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存为内置音效：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存为电脑音效：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导出</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DialogModeEditor</name>
    <message>
        <source>  修改场景名</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>模式名</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>确定</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>取消</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DLGBridge</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Tip</translation>
    </message>
    <message>
        <source>title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>titleText</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>使用桥接功能将清除已有 &quot;联调设置&quot;</source>
        <translation>Use the Bridge function will clear the existing &quot;Link</translation>
    </message>
    <message>
        <source>mainText</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CH5与CH6桥接</source>
        <translation>CH5 Bridges with CH</translation>
    </message>
    <message>
        <source>是</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>否</source>
        <translation>No</translation>
    </message>
    <message>
        <source>mainBtn</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FirewareUpdateForm</name>
    <message>
        <source>Dialog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>main</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>固件更新</source>
        <translation>Firmware update</translation>
    </message>
    <message>
        <source>title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>titleText</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>选择文件</source>
        <translation>File</translation>
    </message>
    <message>
        <source>mainBtn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>mainText</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>更新</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>固件文件 (*.fw *.zpw *.FW *.ZPW)</source>
        <translation>Firmware files (*.fw *.zpw *.FW *.ZPW)</translation>
    </message>
    <message>
        <source>请先选择固件文件。</source>
        <translation>Please choose a firmware file first.</translation>
    </message>
    <message>
        <source>固件未更新：%1</source>
        <translation>The firmware was not updated: %1</translation>
    </message>
    <message>
        <source>正在断开与功放的连接……</source>
        <translation>Disconnecting from the amplifier…</translation>
    </message>
    <message>
        <source>功放没有响应断开请求，固件未更新。</source>
        <translation>The amplifier did not answer the disconnect request. The firmware was not updated.</translation>
    </message>
    <message>
        <source>正在等待功放进入升级模式……</source>
        <translation>Waiting for the amplifier to enter update mode…</translation>
    </message>
    <message>
        <source>无法打开功放，固件未更新。</source>
        <translation>Cannot open the amplifier. The firmware was not updated.</translation>
    </message>
    <message>
        <source>没有找到功放，固件未更新。</source>
        <translation>No amplifier found. The firmware was not updated.</translation>
    </message>
    <message>
        <source>正在更新固件，请勿断开功放……</source>
        <translation>Updating the firmware. Do not disconnect the amplifier…</translation>
    </message>
    <message>
        <source>程序代码</source>
        <translation>the program code</translation>
    </message>
    <message>
        <source>常量数据</source>
        <translation>the constant data</translation>
    </message>
    <message>
        <source>固件更新完成。</source>
        <translation>The firmware update is complete.</translation>
    </message>
    <message>
        <source>功放拒绝了固件更新，固件未更新。</source>
        <translation>The amplifier refused the firmware update. The firmware was not updated.</translation>
    </message>
    <message>
        <source>功放拒绝了%1的第 %2 块，固件更新失败。</source>
        <translation>The amplifier refused block %2 of %1. The firmware update failed.</translation>
    </message>
    <message>
        <source>功放拒绝了 %1 块，第一块是%2的第 %3 块，固件更新失败。</source>
        <translation>The amplifier refused %1 blocks, the first being block %3 of %2. The firmware update failed.</translation>
    </message>
    <message>
        <source>无法打开功放的升级接口，固件未更新。</source>
        <translation>Cannot open the amplifier&apos;s update interface. The firmware was not updated.</translation>
    </message>
    <message>
        <source>功放的升级接口没有响应，固件未更新。</source>
        <translation>The amplifier&apos;s update interface does not answer. The firmware was not updated.</translation>
    </message>
    <message>
        <source>发送%1时通信失败，固件更新失败。</source>
        <translation>Communication failed while sending %1. The firmware update failed.</translation>
    </message>
    <message>
        <source>发送%1的第 %2 块时通信失败，固件更新失败。</source>
        <translation>Communication failed while sending block %2 of %1. The firmware update failed.</translation>
    </message>
    <message>
        <source>发送更新结果时通信失败，固件更新可能不完整。</source>
        <translation>Communication failed while sending the update result. The firmware update may be incomplete.</translation>
    </message>
    <message>
        <source>功放没有进入升级模式，固件未更新。</source>
        <translation>The amplifier did not enter update mode. The firmware was not updated.</translation>
    </message>
    <message>
        <source>功放的升级接口在 %1 秒内没有出现，固件未更新。</source>
        <translation>The amplifier&apos;s update interface did not appear within %1 seconds. The firmware was not updated.</translation>
    </message>
    <message>
        <source>固件更新已取消。</source>
        <translation>The firmware update was cancelled.</translation>
    </message>
    <message>
        <source>固件文件太短。</source>
        <translation>The firmware file is too short.</translation>
    </message>
    <message>
        <source>这不是固件文件。</source>
        <translation>This is not a firmware file.</translation>
    </message>
    <message>
        <source>固件文件不完整：第 %1 个包不在文件中。</source>
        <translation>The firmware file is incomplete: package %1 is missing.</translation>
    </message>
    <message>
        <source>固件文件损坏：第 %1 个包的长度无效。</source>
        <translation>The firmware file is damaged: package %1 has an invalid length.</translation>
    </message>
    <message>
        <source>固件文件不完整：第 %1 个包超出文件末尾。</source>
        <translation>The firmware file is incomplete: package %1 runs past the end of the file.</translation>
    </message>
    <message>
        <source>固件文件损坏：代码包太短。</source>
        <translation>The firmware file is damaged: the code package is too short.</translation>
    </message>
    <message>
        <source>固件文件的引导代码无效。</source>
        <translation>The boot code of the firmware file is invalid.</translation>
    </message>
    <message>
        <source>固件文件损坏：常量包太短。</source>
        <translation>The firmware file is damaged: the constant package is too short.</translation>
    </message>
    <message>
        <source>固件文件不含应用程序代码。</source>
        <translation>The firmware file holds no application code.</translation>
    </message>
    <message>
        <source>固件文件太大（%1 字节，最大 %2 字节）。</source>
        <translation>The firmware file is too large (%1 bytes; at most %2).</translation>
    </message>
    <message>
        <source>这是文件夹，不是固件文件。</source>
        <translation>This is a folder, not a firmware file.</translation>
    </message>
    <message>
        <source>这不是普通文件，而是设备、管道或套接字。</source>
        <translation>This is not a regular file but a device, a pipe or a socket.</translation>
    </message>
    <message>
        <source>无法打开固件文件（%1）。</source>
        <translation>Cannot open the firmware file (%1).</translation>
    </message>
    <message>
        <source>读取固件文件时出错（%1）。</source>
        <translation>Error while reading the firmware file (%1).</translation>
    </message>
</context>
<context>
    <name>formDEQModeDescription</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>main</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DEQ工作模式</source>
        <translation>DEQ work mode</translation>
    </message>
    <message>
        <source>title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>titleText</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FormNoiseGateThreshold</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>main</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Tip</translation>
    </message>
    <message>
        <source>title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>titleText</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>mainText</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>eqEditStyle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>获取</source>
        <translation>Get</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>mainBtn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>把主机音量调到最小</source>
        <translation>Turn the host volume to a minimum</translation>
    </message>
</context>
<context>
    <name>FormVersion</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>main</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Tip</translation>
    </message>
    <message>
        <source>title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>titleText</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>mainText</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FreeLinkDialog</name>
    <message>
        <source>Dialog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>确认</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>main</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>mainBtn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Tip</translation>
    </message>
    <message>
        <source>title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>titleText</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KV260Form</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>选项</source>
        <translation>Opt</translation>
    </message>
    <message>
        <source>titleBtn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>调用</source>
        <translation>Load</translation>
    </message>
    <message>
        <source>chPos</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>低优先级音源</source>
        <translation>Low priority</translation>
    </message>
    <message>
        <source>textSize1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>高优先级音源</source>
        <translation>High priority</translation>
    </message>
    <message>
        <source>RadioButton</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RBTNPlaySource</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>路由设置</source>
        <translation>Route</translation>
    </message>
    <message>
        <source>标号</source>
        <translation>Num</translation>
    </message>
    <message>
        <source>增益</source>
        <translation>Gain</translation>
    </message>
    <message>
        <source>Q值</source>
        <translation>Q</translation>
    </message>
    <message>
        <source>频率</source>
        <translation>Freq</translation>
    </message>
    <message>
        <source>重置</source>
        <translation>RST</translation>
    </message>
    <message>
        <source>直通</source>
        <translation>EQ PASS</translation>
    </message>
    <message>
        <source>DSP开启</source>
        <translation>DSP ON</translation>
    </message>
    <message>
        <source>widgetOfMainT</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CheckBox</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>参量
均衡</source>
        <translation>PEQ</translation>
    </message>
    <message>
        <source>CH1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>curverEQCH</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CH2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CH3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CH4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CH5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CH6</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CH7</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CH8</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>毫秒</source>
        <translation>MS</translation>
    </message>
    <message>
        <source>DelayUintRadioButtons</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>厘米</source>
        <translation>CM</translation>
    </message>
    <message>
        <source>英寸</source>
        <translation>IN</translation>
    </message>
    <message>
        <source>mute</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>editLineStyle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>主音量</source>
        <translation>Main Volume</translation>
    </message>
    <message>
        <source>重置输出</source>
        <translation>Reset Output</translation>
    </message>
    <message>
        <source>延时自定义</source>
        <translation>Delay Custom</translation>
    </message>
    <message>
        <source>DelayCostom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>horn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>未连接</source>
        <translation>Not connected</translation>
    </message>
    <message>
        <source> 设备未就绪</source>
        <translation>Device not ready</translation>
    </message>
    <message>
        <source>已连接</source>
        <translation>Connected</translation>
    </message>
    <message>
        <source>输出联调&gt;&gt;</source>
        <translation>Link&gt;&gt;</translation>
    </message>
    <message>
        <source>左右联调</source>
        <translation>LR link</translation>
    </message>
    <message>
        <source>配置关锁</source>
        <translation>Lock close</translation>
    </message>
    <message>
        <source>LRLinkCostom</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>延时复位</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>delayReset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>延时单位：</source>
        <translation>DLY Unit:</translation>
    </message>
    <message>
        <source>mainLine</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>mainLineH</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>lineStyle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>场景</source>
        <translation>Sce</translation>
    </message>
    <message>
        <source>optionAndScenes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>电平选择：</source>
        <translation>Level select</translation>
    </message>
    <message>
        <source>高电平</source>
        <translation>High level</translation>
    </message>
    <message>
        <source>titleSoundSource</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bluetooth</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>USB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>USB&gt;&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>usb_switch</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>数字音源&gt;&gt;</source>
        <translation>Digital source&gt;&gt;</translation>
    </message>
    <message>
        <source>切换音源</source>
        <translation>Switch source</translation>
    </message>
    <message>
        <source>混音模式</source>
        <translation>Mixing mode</translation>
    </message>
    <message>
        <source>切换模式</source>
        <translation>Switch mode</translation>
    </message>
    <message>
        <source>PEQ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DEQ</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>deqBtn</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DSP调音台</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Audio pad Plus</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>专业汽车音响调音软件</source>
        <translation>Professional car audio tuning software</translation>
    </message>
    <message>
        <source>输出联调</source>
        <translation>Link L&amp;R</translation>
    </message>
    <message>
        <source>整车联调：</source>
        <translation>FL-FR-RL-RR:</translation>
    </message>
    <message>
        <source>前声场联调：</source>
        <translation>FL-FR:</translation>
    </message>
    <message>
        <source>后声场联调：</source>
        <translation>RL-RR:</translation>
    </message>
    <message>
        <source>中低音联调：</source>
        <translation>CEN_SUB:</translation>
    </message>
    <message>
        <source>eqsRBTN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>fontStyle1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>LS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>chRadiobuttons</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>超低音</source>
        <translation>SUBWOOFER</translation>
    </message>
    <message>
        <source>labelScale</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>低音</source>
        <translation>BASS</translation>
    </message>
    <message>
        <source>中低音</source>
        <translation>MID BASS</translation>
    </message>
    <message>
        <source>中音</source>
        <translation>MIDDLE</translation>
    </message>
    <message>
        <source>中高音</source>
        <translation>MID TREBLE</translation>
    </message>
    <message>
        <source>高音</source>
        <translation>TREBLE</translation>
    </message>
    <message>
        <source>超高音</source>
        <translation>SupTre</translation>
    </message>
    <message>
        <source>输入功放灵敏度设置</source>
        <translation>IASSetting</translation>
    </message>
    <message>
        <source>qustion</source>
        <translation>Link L&amp;R</translation>
    </message>
    <message>
        <source>DEQ工作模式</source>
        <translation>DEQ Work Mode</translation>
    </message>
    <message>
        <source>aisRBTN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Below</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Above</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>eqEditStyle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>02</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>03</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>01</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>均衡选择</source>
        <translation>Balanced selection</translation>
    </message>
    <message>
        <source>Off</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>频响</source>
        <translation>FR</translation>
    </message>
    <message>
        <source>0.775V</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1V</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1.4V</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>限幅器&gt;&gt;</source>
        <translation>Limiter&gt;&gt;</translation>
    </message>
    <message>
        <source>限幅电平:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>响应时间:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>释放时间:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>USB Audio</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>USB声卡</source>
        <translation>USB</translation>
    </message>
    <message>
        <source>连接中...</source>
        <translation>Connecting</translation>
    </message>
    <message>
        <source>断开中...</source>
        <translation>Disconnecting</translation>
    </message>
    <message>
        <source>提示!</source>
        <translation>Tip!</translation>
    </message>
    <message>
        <source>连接超时!</source>
        <translation>Time out!</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>不能识别的设备！</source>
        <translation>Unrecognized device!</translation>
    </message>
    <message>
        <source>KV260R Tuning software</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>KV260R调音软件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>延时扬声器</source>
        <translation>Delay Sound</translation>
    </message>
    <message>
        <source> </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>警告！</source>
        <translation>Warning!</translation>
    </message>
    <message>
        <source>该操作将会恢复到出厂时的状态</source>
        <translation>The operation will restore factory Settings</translation>
    </message>
    <message>
        <source>  保存</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存为内置音效：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>保存为电脑文件：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导出</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>  调用</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>调用内置音效：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>调用电脑文件：</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导入</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>图示
均衡</source>
        <translation>GEQ</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>低通:</source>
        <translation>LPF:</translation>
    </message>
    <message>
        <source>KV260r调音软件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>KV260汽车DSP功放</source>
        <translation>KV260 car dsp amplifier</translation>
    </message>
    <message>
        <source>蓝牙</source>
        <translation>Bluetooth</translation>
    </message>
    <message>
        <source>U盘</source>
        <translation>U disk</translation>
    </message>
    <message>
        <source>低电平</source>
        <translation>Low level</translation>
    </message>
    <message>
        <source>光纤</source>
        <translation>Opt</translation>
    </message>
    <message>
        <source>自由联调</source>
        <translation>DIS link</translation>
    </message>
    <message>
        <source>关</source>
        <translation>OFF</translation>
    </message>
    <message>
        <source>以前左为基准</source>
        <translation>FL Benchmark</translation>
    </message>
    <message>
        <source>以前右为基准</source>
        <translation>FR Benchmark</translation>
    </message>
    <message>
        <source>以后左为基准</source>
        <translation>RL Benchmark</translation>
    </message>
    <message>
        <source>以后右为基准</source>
        <translation>RR Benchmark</translation>
    </message>
    <message>
        <source>以中置为基准</source>
        <translation>Center Benchmark</translation>
    </message>
    <message>
        <source>以超低为基准</source>
        <translation>SUB Benchmark</translation>
    </message>
    <message>
        <source>保存为内置音效:</source>
        <translation>Save as built-in sound</translation>
    </message>
    <message>
        <source>保存电脑文件:</source>
        <translation>Save as computer file</translation>
    </message>
    <message>
        <source>Delay Reset</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>蓝牙信号增益</source>
        <translation>Bluetooth signal gain</translation>
    </message>
    <message>
        <source>USB声卡增益</source>
        <translation>USB Audio Gain</translation>
    </message>
    <message>
        <source>高优先音源输入时动作</source>
        <translation>HPSIaction</translation>
    </message>
    <message>
        <source>配置开锁</source>
        <translation>Lock open</translation>
    </message>
    <message>
        <source>前左</source>
        <translation>FL</translation>
    </message>
    <message>
        <source>前右</source>
        <translation>FR</translation>
    </message>
    <message>
        <source>后左</source>
        <translation>RL</translation>
    </message>
    <message>
        <source>后右</source>
        <translation>RR</translation>
    </message>
    <message>
        <source>中置</source>
        <translation>Center</translation>
    </message>
    <message>
        <source>超低</source>
        <translation>SUB</translation>
    </message>
    <message>
        <source>DSP音效已关闭</source>
        <translation>DSP OFF</translation>
    </message>
    <message>
        <source>DSP音效已开启</source>
        <translation>DSP ON</translation>
    </message>
    <message>
        <source>高电平信号增益</source>
        <translation>High level Signal Gain</translation>
    </message>
    <message>
        <source>调用内置音效:</source>
        <translation>Load built-in sound</translation>
    </message>
    <message>
        <source>调用电脑文件:</source>
        <translation>Load computer file</translation>
    </message>
    <message>
        <source>English</source>
        <translation>中文</translation>
    </message>
    <message>
        <source>预设</source>
        <translation>Preset</translation>
    </message>
    <message>
        <source>恢复出厂设置</source>
        <translation>Factory Reset</translation>
    </message>
    <message>
        <source>音源选择</source>
        <translation>Source selection</translation>
    </message>
    <message>
        <source>噪声门阈值</source>
        <translation>Noise gate threshold</translation>
    </message>
    <message>
        <source>音源优先选择</source>
        <translation>Source preference</translation>
    </message>
    <message>
        <source>激活DEQ</source>
        <translation>Activation DEQ</translation>
    </message>
    <message>
        <source>查看固件版本号</source>
        <translation>Firmware Version</translation>
    </message>
    <message>
        <source>查看软件版本号</source>
        <translation>Software Version</translation>
    </message>
    <message>
        <source>大厅</source>
        <translation>Lobby</translation>
    </message>
    <message>
        <source>古典</source>
        <translation>Classical</translation>
    </message>
    <message>
        <source>流行</source>
        <translation>Pop</translation>
    </message>
    <message>
        <source>派对</source>
        <translation>Party</translation>
    </message>
    <message>
        <source>瑞格</source>
        <translation>Reggae</translation>
    </message>
    <message>
        <source>舞曲</source>
        <translation>Dance</translation>
    </message>
    <message>
        <source>现场</source>
        <translation>Live</translation>
    </message>
    <message>
        <source>摇滚</source>
        <translation>Rock</translation>
    </message>
    <message>
        <source>没有选择保存的文件，场景未保存，程序没有退出。</source>
        <translation>No file was chosen: the scene was not saved, and the program stays open.</translation>
    </message>
    <message>
        <source>场景文件保存失败：
%1</source>
        <translation>The scene file could not be saved:
%1</translation>
    </message>
    <message>
        <source>场景未保存，程序没有退出。</source>
        <translation>The scene was not saved; the program stays open.</translation>
    </message>
    <message>
        <source>不是场景文件，场景文件的大小是%1字节：
%2</source>
        <translation>Not a scene file; a scene file is %1 bytes:
%2</translation>
    </message>
    <message>
        <source>无法读取场景文件：
%1</source>
        <translation>The scene file could not be read:
%1</translation>
    </message>
    <message>
        <source>文件头不是“%1”，可能不是本软件保存的场景，已照常导入：
%2</source>
        <translation>The file does not begin with &quot;%1&quot; and may not be a scene saved by this program; it was loaded all the same:
%2</translation>
    </message>
    <message>
        <source>场景文件中有些数值超出了允许的范围，已限制在范围之内：
%1</source>
        <translation>Some values in the scene file were out of range and have been limited to it:
%1</translation>
    </message>
    <message>
        <source>放大器没有接受这个场景，仍保留原来的设置。</source>
        <translation>The amplifier did not accept the scene and keeps its previous settings.</translation>
    </message>
    <message>
        <source>正在连接放大器，场景文件没有导入，请在连接完成后再导入：
%1</source>
        <translation>The amplifier is still being connected, and the scene file was not loaded. Load it once the connection is made:
%1</translation>
    </message>
</context>
<context>
    <name>MZCombinationWidgetCH</name>
    <message>
        <source>空</source>
        <translation>Empty</translation>
    </message>
    <message>
        <source>前左</source>
        <translation>FL</translation>
    </message>
    <message>
        <source>前右</source>
        <translation>FR</translation>
    </message>
    <message>
        <source>后左</source>
        <translation>RL</translation>
    </message>
    <message>
        <source>后右</source>
        <translation>RR</translation>
    </message>
    <message>
        <source>前左+前右</source>
        <translation>FL+FR</translation>
    </message>
    <message>
        <source>前左+后左</source>
        <translation>FL+RL</translation>
    </message>
    <message>
        <source>前右+后右</source>
        <translation>FR+RR</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>反相</source>
        <translation>180°</translation>
    </message>
    <message>
        <source>正相</source>
        <translation> 0°</translation>
    </message>
</context>
<context>
    <name>MZCombinationWidgetFilter</name>
    <message>
        <source>宁克</source>
        <translation>Link</translation>
    </message>
    <message>
        <source>贝塞尔</source>
        <translation>Bessel</translation>
    </message>
    <message>
        <source>巴特沃斯</source>
        <translation>Butter</translation>
    </message>
    <message>
        <source>12dB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>24dB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>36dB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>48dB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>高通:</source>
        <translation>HPF:</translation>
    </message>
    <message>
        <source>类型</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>频率</source>
        <translation>Freq</translation>
    </message>
    <message>
        <source>斜率</source>
        <translation>Slope</translation>
    </message>
    <message>
        <source>Hz</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>MZCombinationWidgetSC</name>
    <message>
        <source>前左</source>
        <translation>FL</translation>
    </message>
    <message>
        <source>前右</source>
        <translation>FR</translation>
    </message>
    <message>
        <source>后左</source>
        <translation>RL</translation>
    </message>
    <message>
        <source>后右</source>
        <translation>RR</translation>
    </message>
    <message>
        <source>中置</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>超低</source>
        <translation>SUB</translation>
    </message>
</context>
<context>
    <name>MZEQReset</name>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>重置所有或当前均衡</source>
        <translation>Reset all or current EQ?</translation>
    </message>
    <message>
        <source>所有</source>
        <translation>All</translation>
    </message>
    <message>
        <source>当前</source>
        <translation>Current</translation>
    </message>
    <message>
        <source> </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>注意！</source>
        <translation>Warning!</translation>
    </message>
    <message>
        <source>所有数据将会被重置，是否继续</source>
        <translation> All EQ data will be reset and will continue</translation>
    </message>
</context>
<context>
    <name>MZSaveLoadDialog</name>
    <message>
        <source>Dialog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>main</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>调用</source>
        <translation>Load</translation>
    </message>
    <message>
        <source>title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>titleText</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>调用内置音效:</source>
        <translation>Load built-in sound</translation>
    </message>
    <message>
        <source>调用电脑文件:</source>
        <translation>Load computer file</translation>
    </message>
    <message>
        <source>mainText</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RadioButton</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>modesRBTN</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导入</source>
        <translation>Import</translation>
    </message>
</context>
<context>
    <name>QLabelDSPSwitch</name>
    <message>
        <source>DSP音效已开启</source>
        <translation>DSP ON</translation>
    </message>
    <message>
        <source>DSP音效已关闭</source>
        <translation>DSP OFF</translation>
    </message>
</context>
<context>
    <name>ResetEQDialog</name>
    <message>
        <source>Dialog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>main</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Tip</translation>
    </message>
    <message>
        <source>title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>titleText</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>mainText</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>是</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>否</source>
        <translation>No</translation>
    </message>
    <message>
        <source>mainBtn</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ResetOutputForm</name>
    <message>
        <source>Dialog</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>main</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Tip</translation>
    </message>
    <message>
        <source>title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>titleText</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>输出配置清空或恢复默认</source>
        <translation>Output configuration clear or restore default</translation>
    </message>
    <message>
        <source>mainText</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>清空</source>
        <translation>Empty</translation>
    </message>
    <message>
        <source>默认</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>mainBtn</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SystemParam</name>
    <message>
        <source>Form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>main</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>高电平信号增益</source>
        <translation>High level signal gain</translation>
    </message>
    <message>
        <source>title</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>titleText</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>filterSllider</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>mainText</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>eqEditStyle</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>dB</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>确认</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>mainBtn</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
