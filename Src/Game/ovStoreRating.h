#pragma once

// The store's rating and product pages, and the reward after a review.
namespace Ovenfly {

// Game thread, the player's answer to a rating question: the first button
// queues the review page.
void OnRateDialogButton(bool first);
// Online the review page opens and the record notes a review pending;
// offline the no-internet message is queued.
void OpenStoreReviewPageOrWarn();
// Queued by a window activation: the first pending review after program
// start only clears the skip flag; the next grants the thank-you message
// and ends the rate prompts.
void GrantReviewReward();
// The product page, or the no-internet message.
void OpenStoreProductPageOrWarn();

// Tests: a new program start.
void ResetReviewSkipForTests();

} // namespace Ovenfly
