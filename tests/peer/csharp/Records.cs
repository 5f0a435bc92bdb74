// The saved game's records as the runtime's own serializer sees them. Compiled into the library
// "Marlowick" (version 0.0.0.0, no strong name), whose display name is the one our writer puts in
// every save, so files written here and files written by the game name the same library.
//
// Property order is member order in the file; auto-properties give the "<Name>k__BackingField"
// members, CustomPrice has public fields, Location and Orientation are value types.
using System;
using System.Collections.Generic;

namespace Veltrane.Marlowick
{
    [Serializable]
    public struct Location
    {
        public Location(float x, float y, float z) : this()
        {
            X = x;
            Y = y;
            Z = z;
        }

        public float X { get; set; }
        public float Y { get; set; }
        public float Z { get; set; }
    }

    [Serializable]
    public struct Orientation
    {
        public Orientation(float x, float y, float z, float w) : this()
        {
            X = x;
            Y = y;
            Z = z;
            W = w;
        }

        public float X { get; set; }
        public float Y { get; set; }
        public float Z { get; set; }
        public float W { get; set; }
    }

    [Serializable]
    public class ShelfData
    {
        public ShelfData(int productId, int quantity)
        {
            ProductID = productId;
            Quantity = quantity;
        }

        public int ProductID { get; set; }
        public int Quantity { get; set; }
    }

    [Serializable]
    public class FurnitureData
    {
        public int FurnitureID { get; set; }
        public string Name { get; set; }
        public Location Location { get; set; }
        public Orientation Orientation { get; set; }
        public bool WasMoving { get; set; }
        public List<ShelfData> SavedShelves { get; set; }
    }

    [Serializable]
    public class BoxData
    {
        public string Name { get; set; }
        public Location Location { get; set; }
        public Orientation Orientation { get; set; }
        public int ProductID { get; set; }
        public int Quantity { get; set; }
        public bool IsOpen { get; set; }
    }

    [Serializable]
    public class SummaryData
    {
        public SummaryData(decimal currentBalance)
        {
            PreviousBalance = currentBalance;
        }

        public int TotalCustomers { get; set; }
        public decimal PreviousBalance { get; set; }
        public decimal TotalRevenues { get; set; }
        public decimal TotalSpending { get; set; }
    }

    [Serializable]
    public class MissionData
    {
        public MissionData(int missionId)
        {
            MissionID = missionId;
        }

        public int MissionID { get; set; }
        public int Progress { get; set; }
        public bool IsComplete { get; set; }
    }

    [Serializable]
    public class CustomPrice
    {
        public int ProductId;
        public long PriceInCents;
    }

    [Serializable]
    public class GameData
    {
        public string StoreName { get; set; }
        public decimal PlayerMoney { get; set; }
        public decimal PlayerPaidMoney { get; set; }
        public int CurrentLevel { get; set; }
        public int CurrentExperience { get; set; }
        public List<FurnitureData> SavedFurnitures { get; set; }
        public List<BoxData> SavedBoxes { get; set; }
        public List<CustomPrice> CustomPrices { get; set; }
        public decimal PendingOrdersValue { get; set; }
        public decimal UnpaidProductsValue { get; set; }
        public HashSet<int> LicensedProducts { get; set; }
        public int ExpansionLevel { get; set; }
        public int TotalDays { get; set; }
        public int TotalMinutes { get; set; }
        public SummaryData CurrentSummary { get; set; }
        public MissionData CurrentMission { get; set; }

        // The game's new-game steps, with the tuning values passed in instead of read from the
        // tuning asset.
        public void Initialize(string defaultStoreName, int startingMoney, int openMinutes)
        {
            StoreName = defaultStoreName;
            PlayerMoney = startingMoney;
            CurrentLevel = 1;
            SavedFurnitures = new List<FurnitureData>();
            SavedBoxes = new List<BoxData>();
            CustomPrices = new List<CustomPrice>();
            LicensedProducts = new HashSet<int>();
            TotalDays = 1;
            TotalMinutes = openMinutes;
            CurrentSummary = new SummaryData(PlayerMoney);
            CurrentMission = new MissionData(1);
        }
    }
}
