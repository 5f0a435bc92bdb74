// The saved games both sides build, by name. tests/peer/PeerScenarios.cpp builds the same ones
// with the same steps in the same order.
using System;
using System.Collections.Generic;
using System.Globalization;

namespace Veltrane.Marlowick.Peer
{
    public static class Scenarios
    {
        public static readonly string[] Names = {
            "new-game", "day-in-progress", "empty-and-null", "all-null", "numbers", "non-ascii", "big-store",
            "loaded-and-played", "random-1", "random-2", "random-3", "random-4",
        };

        static readonly int[] DefaultLicensed = { 101, 102, 103, 104, 105, 201, 202, 203 };
        static readonly string[] BoxTemplates = { "Box_Small", "Box_Medium", "Box_Large" };

        static Location L(float x, float y, float z)
        {
            return new Location(x, y, z);
        }

        static Orientation O(float x, float y, float z, float w)
        {
            return new Orientation(x, y, z, w);
        }

        static ShelfData S(int productId, int quantity)
        {
            return new ShelfData(productId, quantity);
        }

        static readonly Orientation Upright = new Orientation(0, 0, 0, 1);

        public static GameData Build(string name)
        {
            var store = new PeerStore();
            switch (name) {
            case "new-game":
                NewGame(store);
                break;
            case "day-in-progress":
                DayInProgress(store);
                break;
            case "empty-and-null":
                EmptyAndNull(store);
                break;
            case "all-null":
                break;
            case "numbers":
                Numbers(store.Data);
                break;
            case "non-ascii":
                NonAscii(store);
                break;
            case "big-store":
                BigStore(store);
                break;
            case "loaded-and-played":
                LoadedAndPlayed(store);
                break;
            default:
                ulong seed;
                if (!name.StartsWith("random-", StringComparison.Ordinal) ||
                    !ulong.TryParse(name.Substring(7), NumberStyles.None, CultureInfo.InvariantCulture, out seed))
                    return null;
                RandomStore.Play(store, seed);
                break;
            }
            return store.Data;
        }

        // The code's tuning defaults: open at 00:00.
        static void NewGame(PeerStore store)
        {
            store.NewGame("RAREDAZ AVAV", 2000, 0, DefaultLicensed);
            store.BeginSave(0);
        }

        static void DayInProgress(PeerStore store)
        {
            store.NewGame("RAREDAZ AVAV", 2000, 0, DefaultLicensed);
            GameData d = store.Data;
            store.SetPlayerMoney(d.PlayerMoney - 350.75m);
            store.AddCustomProductPrice(101, 299);
            store.AddCustomProductPrice(102, 450);

            // Saved once on the first day...
            store.BeginSave(1020);
            store.SaveShelvingUnit(1, L(1.5f, 0, -2.25f), Upright, false, S(101, 12), S(0, 0), S(102, 3),
                                   S(0, 0));
            store.SaveDecoration(7, L(3, 0, 4), O(0, 0.70710677f, 0, 0.70710677f), false);
            store.SaveBox("Box_Small", L(0.5f, 1.25f, -1), Upright, 101, 8, true);
            store.SaveBox("Box_Medium", L(0.5f, 1.75f, -1), Upright, 0, 0, false);

            // ...and again two days later, mid-afternoon.
            store.StartDay(0);
            store.StartDay(17);
            store.SetPlayerMoney(d.PlayerMoney + 12.50m * 3);
            store.SetPlayerMoney(d.PlayerMoney + 4.99m);
            store.SetPlayerMoney(d.PlayerMoney - 120);
            d.PlayerPaidMoney = 25;
            store.AddCustomProductPrice(101, 349);
            store.AddCustomProductPrice(205, 1299);
            store.AddCustomProductPrice(310, 99);
            store.AddCustomProductPrice(311, 100);
            for (int id = 1000; id < 1200; ++id)
                d.LicensedProducts.Add(id);
            d.LicensedProducts.Add(101);
            d.CurrentLevel = 4;
            d.CurrentExperience = 6;
            d.ExpansionLevel = 1;
            d.CurrentMission = null;
            d.PendingOrdersValue = 120;
            d.UnpaidProductsValue = 30.5m;

            store.BeginSave(754);
            store.SaveShelvingUnit(1, L(1.5f, 0, -2.25f), Upright, false, S(101, 12), S(0, 0), S(102, 3),
                                   S(205, 0));
            store.SaveShelvingUnit(1, L(4.5f, 0, -2.25f), Upright, false, S(1000, 6), S(1001, 6), S(1002, 6),
                                   S(1003, 6));
            store.SaveShelvingUnit(2, L(-3, 0, 0), O(0, 1, 0, 0), false, S(310, 20), S(311, 1), S(0, 0));
            store.SaveDecoration(7, L(2.75f, 1.2f, 0.4f), O(0.1f, 0.2f, 0.3f, 0.4f), true);
            store.SaveDecoration(8, L(-1, 0, 6), Upright, false);
            store.SaveBox("Box_Small", L(0.5f, 1.25f, -1), Upright, 101, 8, true);
            store.SaveBox("Box_Small", L(0.5f, 1.75f, -1), O(0, 0.38268343f, 0, 0.9238795f), 102, 0, true);
            store.SaveBox("Box_Medium", L(7, 0.25f, 2), Upright, 0, 0, false);
            store.SaveBox("Box_Large", L(7, 0.75f, 2), Upright, 205, 24, false);
            store.SaveBox("Box_Large", L(7, 1.25f, 2), Upright, 1000, 24, true);
            store.SaveBox("Box_Medium", L(6, 0.25f, 2.5f), Upright, 311, 11, false);
        }

        // A loaded list or set goes on from the capacity and change counter it was read with.
        static void LoadedAndPlayed(PeerStore store)
        {
            DayInProgress(store);
            store.Reload();
            GameData d = store.Data;
            for (int id = 1200; id < 1450; ++id)
                d.LicensedProducts.Add(id);
            store.AddCustomProductPrice(1200, 199);
            store.AddCustomProductPrice(205, 1199);
            d.CurrentMission = new MissionData(2);
            store.BeginSave(800);
            store.SaveShelvingUnit(1, L(1.5f, 0, -2.25f), Upright, false, S(101, 11), S(1200, 4));
            store.SaveDecoration(8, L(-1, 0, 6), Upright, false);
            store.SaveBox("Box_Large", L(7, 0.75f, 2), Upright, 205, 23, true);
        }

        static void EmptyAndNull(PeerStore store)
        {
            store.NewGame("", 500, 480, new int[0]);
            GameData d = store.Data;
            d.CustomPrices = null;
            d.CurrentMission.MissionID = 3;
            d.CurrentMission.Progress = 7;
            d.CurrentMission.IsComplete = true;

            store.BeginSave(500);
            store.SaveBox("Box_Small", L(1, 0, 1), Upright, 101, 1, false);
            store.SaveBox("Box_Small", L(2, 0, 1), Upright, 101, 2, false);
            // The boxes were sold: the next save finds none, the list keeps its capacity.
            store.BeginSave(600);
            store.SaveShelvingUnit(3, L(0, 1, 0), Upright, false);
            store.SaveShelvingUnit(3, L(0, 2, 0), Upright, false);
            store.SaveDecoration(7, L(0, 0, 3), Upright, false);
            store.SaveShelvingUnit(1, L(0, 0, 5), Upright, false, S(0, 0));
        }

        static void Numbers(GameData d)
        {
            d.StoreName = PeerStore.Fresh("Numbers");
            d.PlayerMoney = 12.50m;
            d.PlayerPaidMoney = 2000.000m;
            d.CurrentLevel = int.MaxValue;
            d.CurrentExperience = int.MinValue;
            d.SavedFurnitures = new List<FurnitureData>();
            d.SavedFurnitures.Add(new FurnitureData {
                FurnitureID = -1,
                Name = PeerStore.Fresh("Edge"),
                Location = L(0.1f, -0f, 1e-7f),
                Orientation = O(3.40282347E+38f, float.NegativeInfinity, 1.401298E-45f, 16777218f),
                WasMoving = true,
                SavedShelves = new List<ShelfData>(),
            });
            d.SavedFurnitures[0].SavedShelves.Add(S(int.MaxValue, int.MinValue));
            d.SavedFurnitures[0].SavedShelves.Add(S(-1, 0));
            d.SavedBoxes = new List<BoxData>();
            d.SavedBoxes.Add(new BoxData {
                Name = PeerStore.Fresh("Box_Small"),
                Location = L(1f / 3f, 123456792f, 1.00000012f),
                Orientation = O(0.707106769f, 0, -0.707106769f, 2),
                ProductID = -7,
                Quantity = int.MaxValue,
                IsOpen = true,
            });
            d.SavedBoxes.Add(new BoxData {
                Name = PeerStore.Fresh("Box_Large"),
                Location = L(float.NaN, float.PositiveInfinity, 1e-5f),
                Orientation = O(0.0001f, 2.5e-6f, 1e7f, 9999999f),
            });
            d.CustomPrices = new List<CustomPrice>();
            d.CustomPrices.Add(new CustomPrice { ProductId = int.MinValue, PriceInCents = long.MaxValue });
            d.CustomPrices.Add(new CustomPrice { ProductId = 0, PriceInCents = long.MinValue });
            d.CustomPrices.Add(new CustomPrice { ProductId = 7, PriceInCents = 0 });
            d.CustomPrices.Add(new CustomPrice { ProductId = 8, PriceInCents = -1 });
            d.CustomPrices.Add(new CustomPrice { ProductId = 9, PriceInCents = 1250 });
            d.PendingOrdersValue = 0.00m;
            d.UnpaidProductsValue = 79228162514264337593543950335m;
            d.LicensedProducts = new HashSet<int>();
            d.LicensedProducts.Add(int.MinValue);
            d.LicensedProducts.Add(-1);
            d.LicensedProducts.Add(0);
            d.LicensedProducts.Add(int.MaxValue);
            d.ExpansionLevel = -1;
            d.TotalDays = 0;
            d.TotalMinutes = 1439;
            d.CurrentSummary = new SummaryData(-3.10m);
            d.CurrentSummary.TotalCustomers = -2;
            d.CurrentSummary.TotalRevenues = 0.0000000000000000000000000010m;
            d.CurrentSummary.TotalSpending = -7922816251426.4337593543950335m;
            d.CurrentMission = new MissionData(2);
            d.CurrentMission.Progress = -5;
        }

        static void NonAscii(PeerStore store)
        {
            store.NewGame("Épicerie Ñandú 商店 🛒 \"Chez Zoë\" \\ 5€", 2000, 0, DefaultLicensed);
            store.BeginSave(61);
            store.SaveShelvingUnit(9, L(1, 0, 1), Upright, false, S(101, 2));
            store.SaveShelvingUnit(9, L(2, 0, 1), Upright, false, S(102, 3));
            store.SaveBox("Boîte_Ω", L(3, 0, 1), Upright, 103, 4, true);
            store.SaveBox("Boîte_Ω", L(4, 0, 1), Upright, 103, 5, false);
            // Length prefixes of one, two and three bytes; the count is of UTF-8 bytes.
            store.SaveBox(new string('x', 127), L(5, 0, 1), Upright, 0, 0, false);
            store.SaveBox(new string('x', 128), L(6, 0, 1), Upright, 0, 0, false);
            store.SaveBox("Boîte_" + new string('€', 6000), L(7, 0, 1), Upright, 0, 0, false);
        }

        static void BigStore(PeerStore store)
        {
            store.NewGame("Big Store", 2000, 0, DefaultLicensed);
            GameData d = store.Data;
            for (int i = 0; i < 1000; ++i)
                d.LicensedProducts.Add(2000 + i * 7);
            for (int i = 0; i < 300; ++i)
                store.AddCustomProductPrice(2000 + i * 7, 100 + i);

            store.BeginSave(900);
            for (int i = 0; i < 120; ++i) {
                Location at = L(i * 0.25f, 0, -(float)(i % 11));
                int product = 2000 + 7 * (i % 300);
                switch (i % 3) {
                case 0:
                    store.SaveShelvingUnit(1, at, Upright, false, S(product, i % 13), S(0, 0), S(product, 1),
                                           S(product, 2));
                    break;
                case 1:
                    store.SaveShelvingUnit(2, at, Upright, false, S(product, 5), S(product, 6), S(0, 0));
                    break;
                default:
                    store.SaveDecoration(7, at, Upright, i % 9 == 0);
                    break;
                }
            }
            for (int i = 0; i < 600; ++i) {
                bool empty = i % 4 == 0;
                store.SaveBox(BoxTemplates[i % 3], L(i * 0.25f, (i % 5) * 0.5f, -(float)(i % 11)), Upright,
                              empty ? 0 : 2000 + 7 * (i % 300), empty ? 0 : i % 24, i % 2 == 0);
            }
        }
    }
}
