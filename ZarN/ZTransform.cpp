/*
 * Keeps products of the world, view and projection matrices in g_Transform and multiplies again
 * only when a source counter differs from the one recorded. A changed matrix whose counter stays
 * the same goes unnoticed.
 */
#include "ZarN/ZTransform.h"

#include <initializer_list>

namespace Zarn::Render {

STransformState g_Transform;

namespace {

void Refresh(SMatrixProduct& product, const M4& a, int32_t counterA, const M4& b, int32_t counterB)
{
  if (product.sourceA == counterA && product.sourceB == counterB)
    return;
  MulM4(product.matrix, a, b);
  product.sourceA = counterA;
  product.sourceB = counterB;
  // The product's own counter lets a product built on it notice the change.
  ++product.counter;
}

} // namespace

void ResetTransforms()
{
  STransformState& t = g_Transform;
  for (SCountedMatrix* source : {&t.world, &t.view, &t.projection}) {
    source->matrix.SetIdentity();
    source->counter = 1;
  }
  for (SMatrixProduct* product : {&t.worldView, &t.viewProjection, &t.worldViewProjection}) {
    product->matrix.SetIdentity();
    product->counter = 1;
    // Sources start at 1, so the pair 0, 0 mismatches and forces the first multiplication.
    product->sourceA = product->sourceB = 0;
  }
}

const M4& GetViewProjection(int32_t& counter)
{
  STransformState& t = g_Transform;
  Refresh(t.viewProjection, t.view.matrix, t.view.counter, t.projection.matrix, t.projection.counter);
  counter = t.viewProjection.counter;
  return t.viewProjection.matrix;
}

const M4& GetWorldViewProjection()
{
  STransformState& t = g_Transform;
  // This must come first: its counter is the source the next product compares.
  Refresh(t.worldView, t.world.matrix, t.world.counter, t.view.matrix, t.view.counter);
  Refresh(t.worldViewProjection, t.worldView.matrix, t.worldView.counter, t.projection.matrix, t.projection.counter);
  return t.worldViewProjection.matrix;
}

} // namespace Zarn::Render
