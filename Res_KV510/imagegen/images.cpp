// The list of the built-in images: each file's name, size and painter, and
// the one way they are rendered.

#include "images.h"

#include "draw.h"
#include "parts.h"
#include "pictures.h"

#include <algorithm>

namespace imagegen {

namespace {

// Collects one recipe per output file: its name, its pixel size and the paint callable produced by
// a picture factory. The order of the add calls does not matter, because the list is sorted before
// it is returned.
QVector<ImageRecipe> build()
{
    QVector<ImageRecipe> list;
    // The callable is moved into the recipe, and names are plain Latin-1 literals. The canvas size
    // given here is also the rectangle the callable receives when render runs.
    auto add = [&](const char *name, int w, int h, Paint paint) {
        list.append({QString::fromLatin1(name), QSize(w, h), std::move(paint)});
    };
    // The short aliases keep the rows of state variants aligned; Disabled is spelled out where it
    // is used.
    const State N = State::Normal, H = State::Hover, P = State::Pressed;

    // Title bar of the main window: 27 x 22 buttons.
    add("top_small_but.png", 27, 22, titleButton(minimiseMark, false, false));
    // Each pair of title buttons differs only in the second flag, and the third flag is set only
    // for the close pair.
    add("top_small_but_click.png", 27, 22, titleButton(minimiseMark, true, false));
    add("top_big_but.png", 27, 22, titleButton(maximiseMark, false, false));
    add("top_big_but_click.png", 27, 22, titleButton(maximiseMark, true, false));
    add("narrow.png", 27, 22, titleButton(restoreMark, false, false));
    add("narrow_click.png", 27, 22, titleButton(restoreMark, true, false));
    add("top_close_but.png", 27, 22, titleButton(closeMark, false, true));
    add("top_close_but_click.png", 27, 22, titleButton(closeMark, true, true));
    // Option, save, load and routing buttons (46 to 70 wide), scenes (60).
    add("save_but.png", 70, 22, platePaint(N));
    add("save_but_click.png", 70, 22, platePaint(P));
    add("save_but2.png", 70, 22, gridPlate());
    add("Set_but.png", 60, 22, platePaint(N));
    add("Set_but_click.png", 60, 22, platePaint(P));
    add("refresh_ico.png", 26, 26, refreshIcon(N));
    add("refresh_ico_move.png", 26, 26, refreshIcon(P));
    add("refresh_ico_no.png", 26, 26, refreshIcon(State::Disabled));
    add("ununited_but.png", 127, 26, statusPlate(false));
    add("connected_but.png", 127, 26, statusPlate(true));
    add("playsoure_off.png", 20, 20, sourceLamp(false));
    add("playsoure_on.png", 20, 20, sourceLamp(true));
    add("dropDown.png", 20, 20, dropDown(false));
    add("dropDown_click.png", 20, 20, dropDown(true));

    // Backgrounds and decorations.
    add("bg_img.png", 1200, 700, windowGround());
    add("title.png", 1202, 56, titleGround());
    add("logo.png", 190, 56, logo());
    add("bg2.png", 1200, 404, eqGround());
    add("bg3.png", 1021, 386, eqInner());
    add("sound_bg.png", 962, 26, bandStrip());
    add("DEQ_bg_2.png", 364, 159, deqModes());
    add("DEQ_bg_3.png", 364, 217, deqBands());
    add("DEQ_line.png", 1187, 3, etched(Qt::Horizontal));
    add("CH_line.png", 2, 231, etched(Qt::Vertical));
    add("CH_short_cross_line.png", 100, 3, etched(Qt::Horizontal));
    add("EQ_line.png", 2, 170, etched(Qt::Vertical));
    add("indicate_img.png", 20, 6, flagBar());

    // EQ page.
    add("EQ_pass.png", 37, 25, platePaint(N));
    add("EQ_pass_click.png", 37, 25, platePaint(P));
    add("DQE_M1_but.png", 36, 36, responsePlate(N));
    add("DQE_M1_but_move.png", 36, 36, responsePlate(H));
    add("DQE_M1_but_click.png", 36, 36, responsePlate(P));
    add("EQ_light_line.png", 57, 39, lightLine(false));
    add("EQ_light_line_checked.png", 57, 39, lightLine(true));
    add("dB_but.png", 38, 22, platePaint(N));
    add("dB_but_move.png", 38, 22, platePaint(H));
    add("dB_but_click.png", 38, 22, platePaint(P));
    // These three plates pass a second argument of 2 to platePaint, which no other plate button
    // here does.
    add("DEQ_LS.png", 32, 18, platePaint(N, 2));
    add("DEQ_LS_move.png", 32, 18, platePaint(H, 2));
    add("DEQ_LS_click.png", 32, 18, platePaint(P, 2));
    add("EQ_circle.png", 10, 10, restoreDot(false));
    add("EQ_circle_click.png", 10, 10, restoreDot(true));
    add("EQ_scale.png", 16, 77, eqScale());
    add("EQ_slider.png", 16, 16, knob(false));
    add("EQ_slider_click.png", 16, 16, knob(true));
    add("arrow_left.png", 13, 14, qHandle(Qt::LeftArrow, false));
    add("arrow_left_click.png", 13, 14, qHandle(Qt::LeftArrow, true));
    add("arrow_right.png", 13, 14, qHandle(Qt::RightArrow, false));
    add("arrow_right_click.png", 13, 14, qHandle(Qt::RightArrow, true));

    // Crossover panels.
    add("left_but.png", 20, 20, arrowPlate(N, Qt::LeftArrow));
    add("left_but_move.png", 20, 20, arrowPlate(H, Qt::LeftArrow));
    add("left_but_click.png", 20, 20, arrowPlate(P, Qt::LeftArrow));
    add("right_but.png", 20, 20, arrowPlate(N, Qt::RightArrow));
    add("right_but_move.png", 20, 20, arrowPlate(H, Qt::RightArrow));
    add("right_but_click.png", 20, 20, arrowPlate(P, Qt::RightArrow));
    add("channel_scale.png", 79, 16, horizontalScale());

    // Dynamic EQ and input sensitivity.
    add("DEQ_V_but.png", 58, 22, platePaint(N));
    add("DEQ_V_but_move.png", 58, 22, platePaint(H));
    add("DEQ_V_but_click.png", 58, 22, platePaint(P));
    add("DEQ_work_but.png", 86, 22, platePaint(N));
    add("DEQ_work_but_move.png", 86, 22, platePaint(H));
    add("DEQ_work_click.png", 86, 22, platePaint(P));
    add("DEQ_but.png", 78, 22, platePaint(N));
    add("DEQ_but_move.png", 78, 22, platePaint(H));
    add("DEQ_but_click.png", 78, 22, platePaint(P));
    add("help_but.png", 18, 18, helpButton(false));
    add("help_but_click.png", 18, 18, helpButton(true));

    // Channel strips and main volume.
    add("CH_but.png", 100, 26, channelPlate(N));
    add("CH_but_move.png", 100, 26, channelPlate(H));
    add("CH_but_click.png", 100, 26, channelPlate(P));
    add("CH_but_link.png", 100, 26, linkedChannel());
    add("CH_scale.png", 76, 116, verticalScale(20, 0));
    add("volume_scale.png", 73, 121, verticalScale(22, 2.0 / 22));
    add("CH_slider.png", 40, 18, faderCap(false));
    add("CH_slider_click.png", 40, 18, faderCap(true));
    add("voice_but.png", 20, 20, voiceButton(false));
    add("voice_but_click.png", 20, 20, voiceButton(true));
    add("phase_bg.png", 34, 22, phaseFrame());
    add("unit_select_but.png", 20, 20, radioDot(N, 6, 3));
    add("unit_select_but_move.png", 20, 20, radioDot(H, 6, 3));
    add("unit_select_but_click.png", 20, 20, radioDot(P, 6, 3));

    // Delay panel, listener pad and the buttons beside them.
    add("car_img.png", 72, 145, car());
    add("delay_dot.png", 24, 24, radioDot(N, 7, 3.5));
    add("delay_dot_click.png", 24, 24, radioDot(P, 7, 3.5));
    add("speaker_bg.png", 116, 158, listenerPad());
    add("speaker_but.png", 22, 22, listenerBall());
    add("speaker_waves.png", 288, 64, waves());
    // The four horn files differ only in the angle passed, one per quarter: -45, -135, 45 and 135.
    add("horn1.png", 22, 22, horn(-45));
    add("horn2.png", 22, 22, horn(-135));
    add("horn3.png", 22, 22, horn(45));
    add("horn4.png", 22, 22, horn(135));
    add("channel_but.png", 125, 24, platePaint(N));
    add("channel_but_move.png", 125, 24, platePaint(H));
    add("channel_but_click.png", 125, 24, platePaint(P));
    add("delay_but.png", 125, 24, linkPlate(N));
    add("delay_but_move.png", 125, 24, linkPlate(H));
    add("delay_but_click.png", 125, 24, linkPlate(P));
    add("output_return.png", 90, 36, syncPlate(N));
    add("output_return_move.png", 90, 36, syncPlate(H));
    add("output_return_click.png", 90, 36, syncPlate(P));

    // Dialogs.
    add("small_close.png", 27, 22, smallClose(0));
    add("small_close_move.png", 27, 22, smallClose(1));
    add("close_but.png", 27, 22, smallClose(2));
    add("close_but_click.png", 27, 22, smallClose(3));
    add("confirm_but.png", 98, 36, confirmPlate(false));
    add("confirm_but_click.png", 98, 36, confirmPlate(true));
    add("round_but.png", 36, 36, roundButton(false));
    add("round_but_click.png", 36, 36, roundButton(true));
    add("route_bg.png", 547, 213, routingGrid());
    add("route_but.png", 48, 26, routeCell(N));
    add("route_but_move.png", 48, 26, routeCell(H));
    add("route_but_click.png", 48, 26, routeCell(P));

    // The comparison ignores case, so "Set_but.png" sorts after "save_but2.png" and before
    // "small_close.png". Because '.' sorts before '2', "save_but.png" comes before
    // "save_but2.png".
    std::sort(list.begin(), list.end(), [](const ImageRecipe &a, const ImageRecipe &b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    return list;
}

} // namespace

// The list is built on the first call and held in a function-local static. Every later call
// returns a reference to the same list, which stays valid for the rest of the program.
const QVector<ImageRecipe> &allImages()
{
    static const QVector<ImageRecipe> images = build();
    return images;
}

QImage render(const ImageRecipe &recipe)
{
    // QPainter works on premultiplied ARGB. A new QImage holds uninitialised pixels, so the
    // transparent fill is what gives every recipe an empty canvas to start from.
    QImage image(recipe.size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // 72 dpi, whatever screen the generator happens to see.
    image.setDotsPerMeterX(2835);
    image.setDotsPerMeterY(2835);
    {
        // The painter lives in its own block, so it is destroyed and painting has ended before the
        // image is converted and returned.
        QPainter p(&image);
        // Every recipe starts with antialiasing on. etchedLine turns it off only inside its own
        // save/restore.
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        // The paint callable receives the whole canvas, from (0, 0) to the recipe's size, for
        // example (0, 0, 27, 22) for the title buttons.
        recipe.paint(p, QRectF(QPointF(0, 0), QSizeF(recipe.size)));
    }
    // Callers get straight, non-premultiplied ARGB32, the same format writePng converts to when it
    // compares the decoded file with what was drawn.
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace imagegen
