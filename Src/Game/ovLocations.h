#pragma once

namespace Ovenfly {

// The restaurants the game's code singles out by number in more than one place.
constexpr int kSeafoodLocation = 2;     // counts its drink machines' working time and its brewing tea
constexpr int kSoupLocation = 3;
constexpr int kClosedDoorsLocation = 4; // keeps a cooked item's doors shut while another is dragged over
constexpr int kCoffeeLocation = 7;
constexpr int kSushiLocation = 10;      // counts the seaweed its heaps hand out
constexpr int kCounterLocation = 13;    // counts the seconds its blenders and dispensers work
constexpr int kCheeseLocation = 16;     // counts the cheese its kitchen combines
constexpr int kLocation21 = 21;
constexpr int kLocation29 = 29;
constexpr int kLocation30 = 30;
constexpr int kLocation33 = 33;
constexpr int kLocation36 = 36;         // counts its spoiled drinks and its automatic cooker's working time

} // namespace Ovenfly
