// The game's own steps that shape the saved graph, so that list capacities, change counters,
// set buckets and shared strings come out the way the game makes them. tests/peer/PeerStore.cpp
// takes the same steps on our GameData; the two must stay step for step alike.
using System;
using System.Collections.Generic;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;

namespace Veltrane.Marlowick.Peer
{
    public sealed class PeerStore
    {
        public GameData Data { get; private set; }

        // The catalogue: each furniture kind holds one display-name string, and every snapshot
        // of that kind refers to it. Two kinds may carry equal texts in strings of their own.
        readonly Dictionary<int, string> kindNames = new Dictionary<int, string>();

        public PeerStore()
        {
            Data = new GameData();
            kindNames[1] = Fresh("Shelving Unit");
            kindNames[2] = Fresh("Fridge");
            kindNames[3] = Fresh("Wall Shelf");
            kindNames[7] = Fresh("Potted Plant");
            kindNames[8] = Fresh("Potted Plant");
            kindNames[9] = Fresh("Étagère à épices");
        }

        // A string object of its own, as text read from an asset or a scene object is; literals
        // would be interned and shared.
        public static string Fresh(string text)
        {
            return new string(text.ToCharArray());
        }

        // The data manager's new game: the tuning's defaults, then the products of the licences
        // owned by default.
        public void NewGame(string storeName, int startingMoney, int openMinutes, int[] licensed)
        {
            Data.Initialize(Fresh(storeName), startingMoney, openMinutes);
            foreach (int id in licensed)
                Data.LicensedProducts.Add(id);
        }

        // Quitting and starting again: the game as the formatter reads it back from its file,
        // then the data manager's refunds of what was ordered or in baskets at the save.
        public void Reload()
        {
            var formatter = new BinaryFormatter();
            using (var file = new MemoryStream()) {
                formatter.Serialize(file, Data);
                file.Position = 0;
                Data = (GameData)formatter.Deserialize(file);
            }
            SetPlayerMoney(Data.PlayerMoney + Data.PendingOrdersValue);
            Data.PendingOrdersValue = 0;
            SetPlayerMoney(Data.PlayerMoney + Data.UnpaidProductsValue);
            Data.UnpaidProductsValue = 0;
        }

        // The cash setter: every change is booked in the day's summary.
        public void SetPlayerMoney(decimal value)
        {
            decimal old = Data.PlayerMoney;
            Data.PlayerMoney = value;
            if (Data.CurrentSummary == null)
                return;
            if (value > old)
                Data.CurrentSummary.TotalRevenues += value - old;
            else if (value < old)
                Data.CurrentSummary.TotalSpending += old - value;
        }

        // Re-pricing a product changes its entry in place; a new product is appended.
        public void AddCustomProductPrice(int productId, long priceInCents)
        {
            if (Data.CustomPrices == null)
                Data.CustomPrices = new List<CustomPrice>();
            foreach (CustomPrice entry in Data.CustomPrices) {
                if (entry.ProductId == productId) {
                    entry.PriceInCents = priceInCents;
                    return;
                }
            }
            Data.CustomPrices.Add(new CustomPrice { ProductId = productId, PriceInCents = priceInCents });
        }

        public void StartDay(int totalCustomers)
        {
            Data.TotalDays += 1;
            Data.CurrentSummary = new SummaryData(Data.PlayerMoney);
            Data.CurrentSummary.TotalCustomers = totalCustomers;
        }

        // A save empties both snapshot lists; the pieces and boxes then append themselves.
        public void BeginSave(int totalMinutes)
        {
            if (Data.SavedFurnitures != null)
                Data.SavedFurnitures.Clear();
            if (Data.SavedBoxes != null)
                Data.SavedBoxes.Clear();
            Data.TotalMinutes = totalMinutes;
        }

        public void SaveShelvingUnit(int kind, Location at, Orientation turn, bool moving,
                                     params ShelfData[] shelves)
        {
            FurnitureData f = Snapshot(kind, at, turn, moving);
            f.SavedShelves = new List<ShelfData>();
            foreach (ShelfData s in shelves)
                f.SavedShelves.Add(s);
            Data.SavedFurnitures.Add(f);
        }

        public void SaveDecoration(int kind, Location at, Orientation turn, bool moving)
        {
            Data.SavedFurnitures.Add(Snapshot(kind, at, turn, moving));
        }

        // A box's name is its scene object's, marshalled into a new string at every snapshot.
        public void SaveBox(string template, Location at, Orientation turn, int productId, int quantity,
                            bool open)
        {
            Data.SavedBoxes.Add(new BoxData {
                Name = Fresh(template),
                Location = at,
                Orientation = turn,
                ProductID = productId,
                Quantity = quantity,
                IsOpen = open,
            });
        }

        FurnitureData Snapshot(int kind, Location at, Orientation turn, bool moving)
        {
            return new FurnitureData {
                FurnitureID = kind,
                Name = kindNames[kind],
                Location = at,
                Orientation = turn,
                WasMoving = moving,
            };
        }
    }
}
