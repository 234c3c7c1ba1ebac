/*
 * Builds the table that links each routine name a script may use to its parameter list and to a
 * function that draws it. The list gives the number, order and kind of the arguments, and the draw
 * function then reads them from CallArgs by position. The two halves of an entry must therefore
 * change together: a parameter added or moved in the list shifts the indexes its function uses.
 */
#include "script_routines.h"

#include "vemora/effects/paint_effects.h"

namespace vemora {

namespace {

// The kind chosen here sets the range an argument is checked against, before a draw function
// narrows it to int or COLORREF.
constexpr RoutineParam I(std::string_view name) { return {name, IntegerKind::Signed32}; }
constexpr RoutineParam C(std::string_view name) { return {name, IntegerKind::Colour}; }

// Every routine that takes a rectangle takes it first, as l t r b.
std::vector<RoutineParam> Rect(std::initializer_list<RoutineParam> more) {
    std::vector<RoutineParam> params{I("l"), I("t"), I("r"), I("b")};
    // The four edges take indexes 0 to 3, so the first extra parameter is argument 4. DrawFrame
    // adds six and reaches 10, the whole of CallArgs::kMaxCount.
    params.insert(params.end(), more);
    return params;
}

// At namespace scope the draw lambdas can use this without a capture, which lets them convert to
// the plain function pointer in Routine.
const CPaintEffects kEffects;

std::vector<Routine> MakeRoutines() {
    return {
        {"FillSolidRect",
         {I("x"), I("y"), I("w"), I("h"), C("colour")},
         [](CDC* dc, const CallArgs& a) {
             // Arguments 2 and 3 are a width and a height, not edges, so this entry does not use
             // Rect.
             dc->FillSolidRect(a.Int(0), a.Int(1), a.Int(2), a.Int(3), a.Colour(4));
         }},
        {"DrawLine",
         {I("x1"), I("y1"), I("x2"), I("y2"), C("colour")},
         [](CDC* dc, const CallArgs& a) {
             kEffects.DrawLine(dc, a.Int(0), a.Int(1), a.Int(2), a.Int(3), a.Colour(4));
         }},
        {"FillGradient", Rect({C("from"), C("to"), I("direction")}),
         [](CDC* dc, const CallArgs& a) {
             kEffects.FillGradient(dc, a.Rect(0), a.Colour(4), a.Colour(5), a.Int(6));
         }},
        {"FillFourCornerGradient", Rect({C("tl"), C("tr"), C("bl"), C("br")}),
         [](CDC* dc, const CallArgs& a) {
             kEffects.FillFourCornerGradient(dc, a.Rect(0), a.Colour(4), a.Colour(5), a.Colour(6),
                                             a.Colour(7));
         }},
        {"FillInterlacedGradient",
         Rect({C("firstStart"), C("firstEnd"), C("secondEnd"), C("secondStart"), I("direction")}),
         [](CDC* dc, const CallArgs& a) {
             // The second pair comes end first, in the list and in the call alike.
             kEffects.FillInterlacedGradient(dc, a.Rect(0), a.Colour(4), a.Colour(5), a.Colour(6),
                                             a.Colour(7), a.Int(8));
         }},
        {"DrawFlatRing", Rect({C("tl"), C("tr"), C("bl"), C("br")}),
         [](CDC* dc, const CallArgs& a) {
             kEffects.DrawFlatRing(dc, a.Rect(0), a.Colour(4), a.Colour(5), a.Colour(6),
                                   a.Colour(7));
         }},
        {"DrawRaisedFrame", Rect({C("tl"), C("tr"), C("bl"), C("br"), I("width")}),
         [](CDC* dc, const CallArgs& a) {
             kEffects.DrawRaisedFrame(dc, a.Rect(0), a.Colour(4), a.Colour(5), a.Colour(6),
                                      a.Colour(7), a.Int(8));
         }},
        {"DrawSunkenFrame", Rect({C("tl"), C("tr"), C("bl"), C("br"), I("width")}),
         [](CDC* dc, const CallArgs& a) {
             kEffects.DrawSunkenFrame(dc, a.Rect(0), a.Colour(4), a.Colour(5), a.Colour(6),
                                      a.Colour(7), a.Int(8));
         }},
        {"DrawFrame", Rect({C("tl"), C("tr"), C("bl"), C("br"), I("width"), I("style")}),
         [](CDC* dc, const CallArgs& a) {
             kEffects.DrawFrame(dc, a.Rect(0), a.Colour(4), a.Colour(5), a.Colour(6), a.Colour(7),
                                a.Int(8), a.Int(9));
         }},
        {"DesaturatePixels", Rect({I("percent")}),
         [](CDC* dc, const CallArgs& a) { kEffects.DesaturatePixels(dc, a.Rect(0), a.Int(4)); }},
        {"LightenPixels", Rect({I("percent")}),
         [](CDC* dc, const CallArgs& a) { kEffects.LightenPixels(dc, a.Rect(0), a.Int(4)); }},
        {"DimRedGreenPixels", Rect({I("percent")}),
         [](CDC* dc, const CallArgs& a) { kEffects.DimRedGreenPixels(dc, a.Rect(0), a.Int(4)); }},
    };
}

}  // namespace

std::span<const Routine> ScriptRoutines() {
    // Built once, on the first call, and kept until the program ends, so the returned span and the
    // Routine pointers held by ScriptCall stay valid.
    static const std::vector<Routine> routines = MakeRoutines();
    return routines;
}

}  // namespace vemora
