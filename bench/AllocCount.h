#pragma once
// The benchmark binary's count of heap allocations (its operator new hook, in bench_campaign.cpp):
// allocations made on this thread while counting is on.
namespace benchalloc {
void Count(bool on);
long Counted();
} // namespace benchalloc
