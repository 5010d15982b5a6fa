// The challenge and chapter gem rewards and the record multipliers: plain values in memory,
// overwritten by remote configuration, never saved.
#pragma once

namespace bh {

// Splits the tunable values, each with a getter and a setter, from the methods that combine them
// or choose between them. No result is cached, so a setter takes effect at the next query.
class IRewardService {
  public:
    virtual ~IRewardService() = default;
    // ChapterReward x the challenge reward of that difficulty, truncated toward zero.
    virtual int GetChapterGemReward(bool isHard) const = 0;
    // True picks the hard reward and false the normal one; GetChapterGemReward scales this same
    // number.
    virtual int GetChallengeReward(bool hard) const = 0;
    // CompletedWithRecord for a new best, else CompletedWithoutRecord.
    virtual float GetMultiplier(bool newRecord) const = 0;

    virtual int HardChallengeReward() const = 0;
    virtual void SetHardChallengeReward(int value) = 0;
    virtual int NormalChallengeReward() const = 0;
    virtual void SetNormalChallengeReward(int value) = 0;
    virtual float CompletedWithoutRecord() const = 0;
    virtual void SetCompletedWithoutRecord(float value) = 0;
    virtual float CompletedWithRecord() const = 0;
    virtual void SetCompletedWithRecord(float value) = 0;
    virtual float ChapterReward() const = 0;
    virtual void SetChapterReward(float value) = 0;
};

// Setters store what they are given without a range check, so a negative or non-finite value
// reaches the plain getters and GetMultiplier unchanged. Only GetChapterGemReward bounds its
// result.
class RewardService final : public IRewardService {
  public:
    int GetChapterGemReward(bool isHard) const override;
    int GetChallengeReward(bool hard) const override {
        return hard ? hardChallengeReward_ : normalChallengeReward_;
    }
    // Returns the bare factor; multiplying and rounding are left to the caller.
    float GetMultiplier(bool newRecord) const override {
        return newRecord ? completedWithRecord_ : completedWithoutRecord_;
    }

    int HardChallengeReward() const override { return hardChallengeReward_; }
    void SetHardChallengeReward(int value) override { hardChallengeReward_ = value; }
    int NormalChallengeReward() const override { return normalChallengeReward_; }
    void SetNormalChallengeReward(int value) override { normalChallengeReward_ = value; }
    float CompletedWithoutRecord() const override { return completedWithoutRecord_; }
    void SetCompletedWithoutRecord(float value) override { completedWithoutRecord_ = value; }
    float CompletedWithRecord() const override { return completedWithRecord_; }
    void SetCompletedWithRecord(float value) override { completedWithRecord_ = value; }
    float ChapterReward() const override { return chapterReward_; }
    void SetChapterReward(float value) override { chapterReward_ = value; }

  private:
    // With the defaults, a normal chapter gives 2.0 x 100 = 200 gems and a hard one 2.0 x 150 =
    // 300.
    int normalChallengeReward_ = 100;
    int hardChallengeReward_ = 150;
    // As factors, these defaults turn a base of 100 into 25 without a new best and 150 with one.
    float completedWithoutRecord_ = 0.25f;
    float completedWithRecord_ = 1.5f;
    // May be fractional: 1.25 with a hard reward of 150 gives 187.5, which is cut to 187.
    float chapterReward_ = 2.0f;
};

}  // namespace bh
