#include "MainCode/Menu/TMenuParts.h"

namespace menu {

const TFont8& Font() {
    static const TFont8 font(0, 16, "ＭＳ ゴシック", 400, 2, 0, 0, 0);
    return font;
}

void LoadPicture(TSprite8& out, const std::string& name) {
    TSprite8 picture(name, D3DPOOL_MANAGED, 0);
    out.Assign(picture);
}

void AssignOrEmpty(TSprite8& out, const TCountedPtr<TSprite8>& from) {
    if (from) {
        out.Assign(*from);
    } else {
        out.Assign(TSprite8());
    }
}

TText8* NewText(const std::string& name, UINT width) {
    return new TText8(name, width, 16, 255, 255, 255, D3DPOOL_MANAGED, 0);
}

}  // namespace menu
