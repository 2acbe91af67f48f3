/*
 * Fills a development database with players and settled races. The plan is drawn in memory first:
 * races are generated and sorted, and each player's entry fees are summed, so that opening
 * deposits can be written before the first race. Races then go in by time, in chunks, adding
 * ledger rows and raising the prize and bonus sums in the shared player list. After the last chunk
 * the balances are written from those sums and the leaderboard totals rebuilt, because the ledger
 * trigger stays dropped until then.
 */
#include "server/leaderboards/DevSeed.h"

#include "server/core/ServerConfig.h"
#include "server/db/Database.h"
#include "server/leaderboards/BoardTotals.h"
#include "server/leaderboards/LeaderboardService.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace KorvaneServer::DevSeed {
namespace {

constexpr std::int64_t FIRST_PHONE = 7000000000;
constexpr std::int64_t DAY = 86400;  ///< seconds
constexpr std::int64_t RACES_PER_COMMIT = 50000;
// The opening deposit is this plus all of the player's entry fees, so 3 entries of 1000 paise mean
// a deposit of 53000, and 50000 remains once the fees are taken.
constexpr std::int64_t START_PAISE = 50000;  ///< added money each player keeps after the entries

struct Entry {
    std::int64_t id = 0;
    std::string vehicleType;
    std::int64_t entryPaise = 0;
    std::int64_t prizePaise = 0;
};

struct Race {
    std::int64_t at = 0;                    ///< settled, Unix seconds
    std::int64_t a = 0, b = 0, winner = 0;  ///< player indexes
    std::size_t entry = 0;
};

struct Player {
    std::int64_t id = 0;
    std::int64_t referrer = -1;                       ///< player index, -1: none
    std::int64_t entries = 0, prizes = 0, bonus = 0;  ///< paise
    std::int64_t paidRaces = 0;
};

struct Milestone {
    std::int64_t id = 0, gamesCounter = 0, bonusPaise = 0;
};

// The first player gets exactly this phone and is written in one transaction with all the others,
// so finding it means the player load was committed.
bool AlreadySeeded(Database& db) {
    Statement& seeded = db.Prepare("SELECT 1 FROM users WHERE phone = ?1");
    seeded.Bind(std::to_string(FIRST_PHONE));
    const bool found = seeded.Step();
    seeded.Reset();
    return found;
}

// Races pick entries by position, so the order by id is part of what makes a seed repeatable.
std::vector<Entry> PaidEntries(Database& db) {
    std::vector<Entry> entries;
    Statement& rows = db.Prepare(
        "SELECT id, vehicle_type, entry_paise, prize_paise FROM entry_amounts WHERE active = 1 "
        "AND entry_paise > 0 ORDER BY id");
    while (rows.Step())
        entries.push_back({rows.Int(0), rows.Text(1), rows.Int(2), rows.Int(3)});
    return entries;
}

std::vector<Milestone> Milestones(Database& db) {
    std::vector<Milestone> milestones;
    Statement& rows =
        db.Prepare("SELECT id, games_counter, bonus_paise FROM milestones ORDER BY games_counter");
    while (rows.Step())
        milestones.push_back({rows.Int(0), rows.Int(1), rows.Int(2)});
    return milestones;
}

// When a race falls: a share today, earlier this week, earlier this month, else within the
// year before the month began; an empty span passes its share to the one after it.
std::int64_t RaceTime(std::mt19937_64& random, std::int64_t now, int zoneMinutes) {
    // The thresholds below are cumulative: 5% of the draws fall today, 10% earlier this week, 20%
    // earlier this month and 65% in the 365 days before the month. On a Monday the week starts
    // today, so its 10% falls through to the month's tests.
    const std::int64_t day = LeaderboardService::PeriodStart("DAILY", now, zoneMinutes);
    const std::int64_t week = LeaderboardService::PeriodStart("WEEKLY", now, zoneMinutes);
    const std::int64_t month = LeaderboardService::PeriodStart("MONTHLY", now, zoneMinutes);
    // `to` is exclusive. The distribution needs a lower bound no higher than the upper one, so the
    // max makes an empty span yield `from`.
    auto within = [&](std::int64_t from, std::int64_t to) {
        return std::uniform_int_distribution<std::int64_t>(from, std::max(from, to - 1))(random);
    };
    const double pick = std::uniform_real_distribution<double>(0, 1)(random);
    if (pick < 0.05 || now <= day) return within(day, std::max(now, day + 1));
    if (pick < 0.15 && week < day) return within(week, day);
    if (pick < 0.35 && month < std::min(week, day)) return within(month, std::min(week, day));
    // Reached when the week began on or before the first of the month: the share then spreads from
    // the month's start up to today.
    if (pick < 0.35) return within(std::min(month, day), day);
    return within(month - 365 * DAY, month);
}

// Needs an entryCount of at least 1, since 0 - 1 would wrap. The product of two uniform draws puts
// about a third of the `a` seats in the lowest tenth of the indexes.
std::vector<Race> MakeRaces(std::mt19937_64& random, const Options& options, std::size_t entryCount,
                            std::int64_t now, int zoneMinutes) {
    std::vector<Race> races(static_cast<std::size_t>(options.races));
    const double players = static_cast<double>(options.players);
    std::uniform_real_distribution<double> unit(0, 1);
    std::uniform_int_distribution<std::size_t> entry(0, entryCount - 1);
    for (Race& race : races) {
        // Low indexes play more often, so the boards have clear leaders.
        race.a = static_cast<std::int64_t>(players * unit(random) * unit(random));
        // Nobody races themselves, so b is drawn again on a match; with a single player that would
        // loop forever, hence the second test.
        do {
            race.b = static_cast<std::int64_t>(players * unit(random));
        } while (race.b == race.a && options.players > 1);
        // The lower index wins 60% of the time whichever seat it holds: with a = 9 and b = 2 the
        // chance of a is 0.4, which leaves 0.6 for b.
        race.winner = unit(random) < (race.a < race.b ? 0.6 : 0.4) ? race.a : race.b;
        race.entry = entry(random);
        race.at = RaceTime(random, now, zoneMinutes);
    }
    // Later steps rely on time order: Run takes the front as the earliest race, and AwardBonuses
    // counts paid races as they come, so a milestone falls on the right one.
    std::sort(races.begin(), races.end(), [](const Race& x, const Race& y) { return x.at < y.at; });
    return races;
}

void InsertPlayers(Database& db, std::vector<Player>& players, std::mt19937_64& random,
                   std::int64_t joined) {
    Statement& insert = db.Prepare(
        "INSERT INTO users (phone, fullname, player_name, email, phone_verified, referral_code, "
        "referred_by, support_token, created_at) VALUES (?1, ?2, ?3, ?4, 1, ?5, ?6, ?7, ?8)");
    std::uniform_real_distribution<double> unit(0, 1);
    for (std::size_t i = 0; i < players.size(); ++i) {
        Player& player = players[i];
        // A fifth of the players came by another's invitation.
        if (i > 0 && unit(random) < 0.2)
            player.referrer = std::uniform_int_distribution<std::int64_t>(
                0, static_cast<std::int64_t>(i) - 1)(random);
        // A referrer has a lower index than the player, so its row is already inserted and its id
        // known.
        const std::optional<std::int64_t> referredBy =
            player.referrer >= 0
                ? std::optional<std::int64_t>(players[static_cast<std::size_t>(player.referrer)].id)
                : std::nullopt;
        insert.Bind(std::to_string(FIRST_PHONE + static_cast<std::int64_t>(i)),
                    fmt::format("Seed Rider {}", i + 1), fmt::format("Rider{:05}", i + 1),
                    fmt::format("rider{}@seed.example", i + 1), fmt::format("SEED{:06}", i + 1),
                    referredBy, fmt::format("seed-support-{}", i + 1), joined);
        insert.Run();
        player.id = db.LastInsertId();
    }
}

void Ledger(Database& db, std::int64_t userId, const char* kind, std::int64_t deposit,
            std::int64_t winning, std::int64_t bonus, const std::string& message,
            const std::string& ref, std::int64_t at) {
    Statement& insert = db.Prepare(
        "INSERT INTO ledger (user_id, kind, d_deposit, d_winning, d_bonus, message, ref, "
        "created_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    insert.Bind(userId, kind, deposit, winning, bonus, message, ref, at);
    insert.Run();
}

}  // namespace

namespace {

struct Seeding {
    Database& db;
    const ServerConfig& config;
    const std::vector<Entry>& entries;
    const std::vector<Milestone>& milestones;
    std::vector<Player>& players;

    // Expects to be called in time order. Times are set back from the settlement: the race is
    // created and joined 150 seconds before it, started and charged 140 before. Bonuses come last,
    // after both seats and the prize.
    void AddRace(const Race& race, std::int64_t index) {
        const Entry& entry = entries[race.entry];
        const std::string room = fmt::format("KRSEED{:010}", index);
        Player& winner = players[static_cast<std::size_t>(race.winner)];
        Statement& insert = db.Prepare(
            "INSERT INTO races (room_code, betting_id, race_type, mode, track, vehicle_type, "
            "entry_paise, prize_paise, state, winner_id, created_at, started_at, "
            "last_activity_at, settled_at) VALUES (?1, ?2, 'Public', 'TargetSet', 'City', ?3, "
            "?4, ?5, 'COMPLETED', ?6, ?7, ?8, ?9, ?9)");
        insert.Bind(room, entry.id, entry.vehicleType, entry.entryPaise, entry.prizePaise,
                    winner.id, race.at - 150, race.at - 140, race.at);
        insert.Run();
        const std::int64_t raceId = db.LastInsertId();
        const std::string ref = fmt::format("race:{}", raceId);
        for (const std::int64_t index : {race.a, race.b}) {
            Player& player = players[static_cast<std::size_t>(index)];
            const bool won = index == race.winner;
            Statement& seat = db.Prepare(
                "INSERT INTO race_players (race_id, user_id, vehicle_model, paid_deposit, report, "
                "reported_at, prize_paise, joined_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
            seat.Bind(raceId, player.id, entry.vehicleType == "Bike" ? "Ninja" : "Sedan",
                      entry.entryPaise, won ? "Y" : "N", race.at, won ? entry.prizePaise : 0,
                      race.at - 150);
            seat.Run();
            Ledger(db, player.id, "ENTRY", -entry.entryPaise, 0, 0, "Entry fee for race " + room,
                   ref, race.at - 140);
        }
        Ledger(db, winner.id, "PRIZE", 0, entry.prizePaise, 0, "Prize for race " + room, ref,
               race.at);
        winner.prizes += entry.prizePaise;
        for (const std::int64_t index : {race.a, race.b})
            AwardBonuses(index, raceId, race.at);
    }

    // Runs once per player and race, won or lost. The counter goes up before the comparison, so a
    // milestone of 10 games is paid with the tenth race, and the equality test keeps it from being
    // paid again.
    void AwardBonuses(std::int64_t index, std::int64_t raceId, std::int64_t at) {
        Player& player = players[static_cast<std::size_t>(index)];
        ++player.paidRaces;
        for (const Milestone& milestone : milestones) {
            if (milestone.gamesCounter != player.paidRaces || milestone.bonusPaise <= 0) continue;
            Ledger(db, player.id, "MILESTONE", 0, 0, milestone.bonusPaise,
                   "Bonus milestone reached", fmt::format("milestone:{}", milestone.id), at);
            player.bonus += milestone.bonusPaise;
        }
        // Each race of an invited player pays the referrer, not just the first. The reference ends
        // in the invited player's database id, which LeaderboardService::ReferralHistory cuts out
        // again: race 7 of player 42 gives race:7:from:42.
        if (player.referrer < 0 || config.referralBonusPaise <= 0) return;
        Player& referrer = players[static_cast<std::size_t>(player.referrer)];
        Ledger(db, referrer.id, "REFERRAL", 0, 0, config.referralBonusPaise,
               fmt::format("Referral bonus from Rider{:05}", index + 1),
               fmt::format("race:{}:from:{}", raceId, player.id), at);
        referrer.bonus += config.referralBonusPaise;
    }

    // Has to run after the last race, when the prize and bonus sums are final.
    void WriteBalances() {
        Statement& update = db.Prepare(
            "UPDATE users SET deposit_paise = ?2, winning_paise = ?3, bonus_paise = ?4 "
            "WHERE id = ?1");
        for (const Player& player : players) {
            update.Bind(player.id, START_PAISE, player.prizes, player.bonus);
            update.Run();
        }
    }
};

}  // namespace

bool Run(Database& db, const ServerConfig& config, std::int64_t now, const Options& options) {
    if (options.players <= 0) return false;
    std::vector<Entry> entries;
    std::vector<Milestone> milestones;
    {
        Transaction tx(db);
        if (AlreadySeeded(tx.Db())) return false;
        entries = PaidEntries(tx.Db());
        milestones = Milestones(tx.Db());
    }
    // One generator serves the races and then the referrers, so an added draw changes all that
    // follow it. Race times also depend on `now`, so a seed repeats them only for the same `now`.
    std::mt19937_64 random(options.seed);
    std::vector<Player> players(static_cast<std::size_t>(options.players));
    const std::vector<Race> races =
        entries.empty() || options.players < 2
            ? std::vector<Race>{}
            : MakeRaces(random, options, entries.size(), now, config.timezoneOffsetMinutes);
    for (const Race& race : races)
        for (const std::int64_t index : {race.a, race.b})
            players[static_cast<std::size_t>(index)].entries += entries[race.entry].entryPaise;

    // A day before the first race, so the deposit precedes the entry fees and no race is older
    // than its players.
    const std::int64_t joined = races.empty() ? now : races.front().at - DAY;
    // The inserts land all over the indexes: with the small default cache each chunk would
    // spill and rewrite the same pages into the log many times.
    db.Exec("PRAGMA cache_size = -524288");
    Seeding seeding{db, config, entries, milestones, players};
    {
        // The totals are summed once after the load instead of row by row.
        Transaction tx(db);
        BoardTotals::Suspend(tx.Db());
        InsertPlayers(tx.Db(), players, random, joined);
        for (const Player& player : players)
            Ledger(tx.Db(), player.id, "DEPOSIT", player.entries + START_PAISE, 0, 0, "Money added",
                   "seed:deposit", joined);
        tx.Commit();
    }
    for (std::size_t from = 0; from < races.size(); from += RACES_PER_COMMIT) {
        Transaction tx(db);
        const std::size_t to = std::min(races.size(), from + RACES_PER_COMMIT);
        for (std::size_t i = from; i < to; ++i)
            seeding.AddRace(races[i], static_cast<std::int64_t>(i) + 1);
        // The commit has to come first, since SQLite will not checkpoint while the same connection
        // has a write transaction open.
        tx.Commit();
        // Without a checkpoint here the log would hold every page of every chunk.
        db.Exec("PRAGMA wal_checkpoint(TRUNCATE)");
    }
    Transaction tx(db);
    seeding.WriteBalances();
    // Sums the totals from the finished ledger and puts back the trigger that Suspend dropped;
    // without it later ledger rows would not reach the boards.
    BoardTotals::Rebuild(tx.Db(), config.timezoneOffsetMinutes);
    tx.Commit();
    db.Exec("PRAGMA wal_checkpoint(TRUNCATE)");
    // Negative cache sizes count KiB, so this goes from 512 MiB back to SQLite's usual default.
    db.Exec("PRAGMA cache_size = -2000");
    spdlog::info("seeded {} players and {} races", players.size(), races.size());
    return true;
}

}  // namespace KorvaneServer::DevSeed
