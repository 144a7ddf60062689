/*
 * Describes the base fields that ModelRenderer takes over through Base<Renderer>.
 */
#include "platform/reflect.h"
#include "platform/render.h"

namespace sky {

void Renderer::Describe(TypeInfo<Renderer>& t) {
  t.Field("mainTexture", &Renderer::mainTexture).Field("color", &Renderer::color);
}

}  // namespace sky
