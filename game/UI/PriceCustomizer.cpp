/*
 * Opens the panel for one product and closes it again, dropping the product and hiding the panel
 * before the OnClose listeners run.
 */
#include "game/UI/PriceCustomizer.h"

namespace Veltrane::Marlowick {

void PriceCustomizer::Open(Veltrane::Marlowick::Product& product) {
    product_ = &product;
    gameObject().SetActive(true);
}

void PriceCustomizer::Close() {
    product_.Reset();
    gameObject().SetActive(false);
    OnClose.Invoke();
}

void PriceCustomizer::Reflect(engine::FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("OnClose", OnClose);
}

} // namespace Veltrane::Marlowick
