// Every member of a saved game, one line each, in the exact text the C++ side prints for its own
// GameData (tests/peer/PeerDump.cpp): two games with the same dump hold the same values, list
// capacities and change counters, and set buckets and change counter.
using System;
using System.Collections.Generic;
using System.Globalization;
using System.Reflection;
using System.Runtime.Serialization;
using System.Text;

namespace Veltrane.Marlowick.Peer
{
    public static class CanonicalDump
    {
        public static string Of(GameData d)
        {
            var w = new StringBuilder();
            w.Append("GameData\n");
            Line(w, "StoreName", Text(d.StoreName));
            Line(w, "PlayerMoney", Money(d.PlayerMoney));
            Line(w, "PlayerPaidMoney", Money(d.PlayerPaidMoney));
            Line(w, "CurrentLevel", Int(d.CurrentLevel));
            Line(w, "CurrentExperience", Int(d.CurrentExperience));
            List(w, "SavedFurnitures", d.SavedFurnitures, Furniture);
            List(w, "SavedBoxes", d.SavedBoxes, Box);
            List(w, "CustomPrices", d.CustomPrices, Price);
            Line(w, "PendingOrdersValue", Money(d.PendingOrdersValue));
            Line(w, "UnpaidProductsValue", Money(d.UnpaidProductsValue));
            Set(w, "LicensedProducts", d.LicensedProducts);
            Line(w, "ExpansionLevel", Int(d.ExpansionLevel));
            Line(w, "TotalDays", Int(d.TotalDays));
            Line(w, "TotalMinutes", Int(d.TotalMinutes));
            Summary(w, "CurrentSummary", d.CurrentSummary);
            Mission(w, "CurrentMission", d.CurrentMission);
            return w.ToString();
        }

        static void Line(StringBuilder w, string path, string value)
        {
            w.Append(path).Append(" = ").Append(value).Append('\n');
        }

        static string Int(long v)
        {
            return v.ToString(CultureInfo.InvariantCulture);
        }

        static string Bool(bool v)
        {
            return v ? "true" : "false";
        }

        static string Money(decimal v)
        {
            int scale = (decimal.GetBits(v)[3] >> 16) & 0xFF;
            return v.ToString(CultureInfo.InvariantCulture) + " scale " + Int(scale);
        }

        static string Float(float v)
        {
            return v.ToString("R", CultureInfo.InvariantCulture);
        }

        static string Text(string s)
        {
            if (s == null)
                return "null";
            var b = new StringBuilder("\"");
            foreach (char c in s) {
                if (c == '"' || c == '\\')
                    b.Append('\\').Append(c);
                else if (c < 0x20)
                    b.Append("\\u").Append(((int)c).ToString("X4", CultureInfo.InvariantCulture));
                else
                    b.Append(c);
            }
            return b.Append('"').ToString();
        }

        static string Where(Location l)
        {
            return "X " + Float(l.X) + " Y " + Float(l.Y) + " Z " + Float(l.Z);
        }

        static string Where(Orientation o)
        {
            return "X " + Float(o.X) + " Y " + Float(o.Y) + " Z " + Float(o.Z) + " W " + Float(o.W);
        }

        static object Private(object owner, string field)
        {
            return owner.GetType()
                .GetField(field, BindingFlags.NonPublic | BindingFlags.Instance)
                .GetValue(owner);
        }

        static void List<T>(StringBuilder w, string path, List<T> list, Action<StringBuilder, string, T> element)
            where T : class
        {
            if (list == null) {
                Line(w, path, "null");
                return;
            }
            Line(w, path, "List _size " + Int(list.Count) + " _version " + Int((int)Private(list, "_version")) +
                              " capacity " + Int(list.Capacity));
            for (int i = 0; i < list.Count; ++i) {
                string at = path + "[" + Int(i) + "]";
                if (list[i] == null)
                    Line(w, at, "null");
                else
                    element(w, at, list[i]);
            }
            var items = (T[])Private(list, "_items");
            for (int i = list.Count; i < items.Length; ++i)
                if (items[i] != null)
                    Line(w, path + "[" + Int(i) + "]", "an object past _size");
        }

        static void Furniture(StringBuilder w, string at, FurnitureData f)
        {
            Line(w, at, "FurnitureData");
            Line(w, at + ".FurnitureID", Int(f.FurnitureID));
            Line(w, at + ".Name", Text(f.Name));
            Line(w, at + ".Location", Where(f.Location));
            Line(w, at + ".Orientation", Where(f.Orientation));
            Line(w, at + ".WasMoving", Bool(f.WasMoving));
            List(w, at + ".SavedShelves", f.SavedShelves, Shelf);
        }

        static void Shelf(StringBuilder w, string at, ShelfData s)
        {
            Line(w, at, "ShelfData");
            Line(w, at + ".ProductID", Int(s.ProductID));
            Line(w, at + ".Quantity", Int(s.Quantity));
        }

        static void Box(StringBuilder w, string at, BoxData b)
        {
            Line(w, at, "BoxData");
            Line(w, at + ".Name", Text(b.Name));
            Line(w, at + ".Location", Where(b.Location));
            Line(w, at + ".Orientation", Where(b.Orientation));
            Line(w, at + ".ProductID", Int(b.ProductID));
            Line(w, at + ".Quantity", Int(b.Quantity));
            Line(w, at + ".IsOpen", Bool(b.IsOpen));
        }

        static void Price(StringBuilder w, string at, CustomPrice p)
        {
            Line(w, at, "CustomPrice");
            Line(w, at + ".ProductId", Int(p.ProductId));
            Line(w, at + ".PriceInCents", Int(p.PriceInCents));
        }

        // What the set writes of itself is what it keeps: ask it the same way the formatter does.
        static void Set(StringBuilder w, string path, HashSet<int> set)
        {
            if (set == null) {
                Line(w, path, "null");
                return;
            }
            var info = new SerializationInfo(typeof(HashSet<int>), new FormatterConverter());
            set.GetObjectData(info, new StreamingContext(StreamingContextStates.All));
            int capacity = info.GetInt32("Capacity");
            string comparer = set.Comparer.GetType() == EqualityComparer<int>.Default.GetType()
                                  ? "default"
                                  : set.Comparer.GetType().FullName;
            Line(w, path, "HashSet Count " + Int(set.Count) + " Version " + Int(info.GetInt32("Version")) +
                              " Capacity " + Int(capacity) + " Comparer " + comparer);
            if (capacity == 0)
                return;
            var ids = new StringBuilder();
            foreach (int id in (int[])info.GetValue("Elements", typeof(int[])))
                ids.Append(' ').Append(Int(id));
            w.Append(path).Append(".Elements =").Append(ids).Append('\n');
        }

        static void Summary(StringBuilder w, string path, SummaryData s)
        {
            if (s == null) {
                Line(w, path, "null");
                return;
            }
            Line(w, path, "SummaryData");
            Line(w, path + ".TotalCustomers", Int(s.TotalCustomers));
            Line(w, path + ".PreviousBalance", Money(s.PreviousBalance));
            Line(w, path + ".TotalRevenues", Money(s.TotalRevenues));
            Line(w, path + ".TotalSpending", Money(s.TotalSpending));
        }

        static void Mission(StringBuilder w, string path, MissionData m)
        {
            if (m == null) {
                Line(w, path, "null");
                return;
            }
            Line(w, path, "MissionData");
            Line(w, path + ".MissionID", Int(m.MissionID));
            Line(w, path + ".Progress", Int(m.Progress));
            Line(w, path + ".IsComplete", Bool(m.IsComplete));
        }
    }
}
