// SPDX-FileCopyrightText: 2026 The Tintwise developers
// SPDX-License-Identifier: MIT

#pragma once

#include "platform/screensource.h"

#include <functional>
#include <vector>

// A synthetic screen for tests and benchmarks: its pixels come from a function of the position
// (or are set one by one), and it counts the requests made of it.
class FakeScreen : public ScreenSource
{
public:
    FakeScreen(std::int32_t width, std::int32_t height);
    ~FakeScreen() override;
    FakeScreen(const FakeScreen&) = delete;
    FakeScreen& operator=(const FakeScreen&) = delete;

    ScreenPoint PointerPos() override;
    void SetPointerPos(ScreenPoint p) override;
    void ReadBlock(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
        std::uint32_t* out) override;

    // What the reads ahead and the pointer reads with a guess were asked with, kept in order.
    struct ReadArguments {
        ScreenPoint guess;
        std::int32_t margin, dx, dy, width, height;
        friend bool operator==(const ReadArguments&, const ReadArguments&) = default;
    };
    ScreenPoint ReadAtPointer(ScreenPoint guess, std::int32_t margin, std::int32_t dx, std::int32_t dy,
        std::int32_t width, std::int32_t height, std::uint32_t* out) override;
    void ReadAhead(ScreenPoint guess, std::int32_t margin, std::int32_t dx, std::int32_t dy,
        std::int32_t width, std::int32_t height, std::int32_t delayMs) override;
    const std::vector<ReadArguments>& ReadsAhead() const { return readsAhead_; }
    const std::vector<std::int32_t>& ReadAheadDelays() const { return readAheadDelays_; }
    void ClearReadsAhead() { readsAhead_.clear(); }
    const std::vector<ReadArguments>& GuessedReads() const { return guessedReads_; }

    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return height_; }
    void SetPixel(std::int32_t x, std::int32_t y, std::uint32_t color);
    std::uint32_t Pixel(std::int32_t x, std::int32_t y) const;
    // Paints every pixel from a function of its position.
    void Fill(const std::function<std::uint32_t(std::int32_t x, std::int32_t y)>& color);
    // Moves the pointer without counting it as a request (a user moving the mouse).
    void MovePointer(ScreenPoint p) { pointer_ = p; }
    void SetPointerRefused(bool refused) { refused_ = refused; }
    // Motion reports through a descriptor, off unless a test asks for them.
    void ReportMotion();
    int MotionFd() const override { return motionPipe_[0]; }
    bool TakeMotion() override;
    int MotionTakes() const { return motionTakes_; }
    // Changes of its pixels inside a watched area are reported (through the motion descriptor
    // too, when there is one) unless a test switches the reports off: a still pointer's view then
    // reads to find them.
    void SetChangeReports(bool on) { changeReports_ = on; }
    bool WatchChanges(const ScreenRect& area) override;
    bool TakeChanged() override;
    const ScreenRect& Watched() const { return watched_; }
    // The connection goes for good: every pointer read and motion take raises EScreenLost, and
    // the motion descriptor reads as ready for ever. LoseAfter lets that many more pointer reads
    // through first.
    void Lose();
    void LoseAfter(int reads) { loseAfter_ = pointerReads_ + reads; }

    void Flush() override { ++flushes_; }
    int Flushes() const { return flushes_; }

    // the requests made of it
    int PointerReads() const { return pointerReads_; }
    int PointerSets() const { return pointerSets_; }
    int BlockReads() const { return blockReads_; }

private:
    std::int32_t width_;
    std::int32_t height_;
    std::vector<std::uint32_t> pixels_;
    ScreenPoint pointer_;
    bool refused_ = false;
    bool lost_ = false;
    int loseAfter_ = -1;
    int motionPipe_[2] = { -1, -1 };
    bool changeReports_ = true;
    ScreenRect watched_;
    bool changed_ = false;
    void Changed(std::int32_t x, std::int32_t y);
    std::vector<ReadArguments> readsAhead_;
    std::vector<std::int32_t> readAheadDelays_;
    std::vector<ReadArguments> guessedReads_;
    int flushes_ = 0;
    int pointerReads_ = 0;
    int pointerSets_ = 0;
    int blockReads_ = 0;
    int motionTakes_ = 0;
};
