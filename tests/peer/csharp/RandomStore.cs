// Stores played at random from a seed, identically on both sides: tests/peer/RandomStore.cpp
// draws the same numbers in the same order (every draw is its own statement there, since C++
// leaves the order of argument evaluation open).
using System;
using System.Collections.Generic;
using System.Text;

namespace Veltrane.Marlowick.Peer
{
    public sealed class RandomStore
    {
        ulong state;

        RandomStore(ulong seed)
        {
            state = seed;
        }

        // splitmix64
        ulong Next()
        {
            state += 0x9E3779B97F4A7C15UL;
            ulong z = state;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9UL;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBUL;
            return z ^ (z >> 31);
        }

        int Below(int n)
        {
            return (int)(Next() % (ulong)n);
        }

        bool Coin()
        {
            return Below(2) == 1;
        }

        // Any finite float: an all-ones exponent loses its low bit, so no NaN's payload depends
        // on how a runtime moves floats around.
        float Float()
        {
            uint bits = (uint)(Next() >> 32);
            if ((bits & 0x7F800000u) == 0x7F800000u)
                bits &= ~0x00800000u;
            return BitConverter.ToSingle(BitConverter.GetBytes(bits), 0);
        }

        // Up to 2^64 at a scale of 0 to 10, either sign: sums stay far inside the decimal's range.
        decimal Money()
        {
            uint lo = (uint)Next();
            uint mid = Coin() ? (uint)Next() : 0u;
            int scale = Below(11);
            bool negative = Coin();
            return new decimal((int)lo, (int)mid, 0, negative, (byte)scale);
        }

        static readonly int[] CodePoints = {
            'a', 'b', 'k', 'z', 'A', 'Q', '0', '7', ' ', '_', '"', '\\', '\t', '\n', 0xE9, 0xD1, 0x3A9, 0x20AC,
            0x5546, 0x5E97, 0x1F6D2, 0x1F600,
        };

        string Text()
        {
            int length = Below(14);
            var b = new StringBuilder();
            for (int i = 0; i < length; ++i)
                b.Append(char.ConvertFromUtf32(CodePoints[Below(CodePoints.Length)]));
            return b.ToString();
        }

        Location Where()
        {
            float x = Float();
            float y = Float();
            float z = Float();
            return new Location(x, y, z);
        }

        Orientation Turn()
        {
            float x = Float();
            float y = Float();
            float z = Float();
            float w = Float();
            return new Orientation(x, y, z, w);
        }

        static readonly int[] Kinds = { 1, 2, 3, 7, 8, 9 };
        static readonly string[] BoxTemplates = { "Box_Small", "Box_Medium", "Box_Large" };

        public static void Play(PeerStore store, ulong seed)
        {
            new RandomStore(seed).Play(store);
        }

        void Play(PeerStore store)
        {
            int licensedCount = Below(20);
            var licensed = new int[licensedCount];
            for (int i = 0; i < licensedCount; ++i)
                licensed[i] = Below(500);
            string name = Text();
            int money = Below(100000);
            int minutes = Below(1440);
            store.NewGame(name, money, minutes, licensed);
            GameData d = store.Data;

            int days = 1 + Below(3);
            for (int day = 0; day < days; ++day) {
                if (day > 0)
                    store.StartDay(Below(60));
                int operations = Below(12);
                for (int i = 0; i < operations; ++i) {
                    switch (Below(4)) {
                    case 0:
                        store.SetPlayerMoney(d.PlayerMoney + Money());
                        break;
                    case 1:
                        store.SetPlayerMoney(d.PlayerMoney - Money());
                        break;
                    case 2: {
                        int product = Below(40);
                        long cents = (long)Next();
                        store.AddCustomProductPrice(product, cents);
                        break;
                    }
                    default:
                        d.LicensedProducts.Add(Below(2000));
                        break;
                    }
                }
                d.PendingOrdersValue = Money();
                d.UnpaidProductsValue = Money();

                store.BeginSave(Below(1440));
                int pieces = Below(25);
                for (int i = 0; i < pieces; ++i) {
                    int kind = Kinds[Below(Kinds.Length)];
                    Location at = Where();
                    Orientation turn = Turn();
                    bool moving = Coin();
                    if (kind == 7 || kind == 8) {
                        store.SaveDecoration(kind, at, turn, moving);
                        continue;
                    }
                    var shelves = new ShelfData[Below(6)];
                    for (int s = 0; s < shelves.Length; ++s) {
                        int product = Below(50);
                        int quantity = Below(30);
                        shelves[s] = new ShelfData(product, quantity);
                    }
                    store.SaveShelvingUnit(kind, at, turn, moving, shelves);
                }
                int boxes = Below(40);
                for (int i = 0; i < boxes; ++i) {
                    string template = BoxTemplates[Below(BoxTemplates.Length)];
                    Location at = Where();
                    Orientation turn = Turn();
                    int product = Below(50);
                    int quantity = Below(30);
                    bool open = Coin();
                    store.SaveBox(template, at, turn, product, quantity, open);
                }
            }
            d.CurrentLevel = Below(60);
            d.CurrentExperience = Below(100);
            d.ExpansionLevel = Below(5);
            d.PlayerPaidMoney = Money();
            if (Below(3) == 0) {
                d.CurrentMission = null;
            } else {
                d.CurrentMission = new MissionData(1 + Below(3));
                d.CurrentMission.Progress = Below(10);
                d.CurrentMission.IsComplete = Coin();
            }
        }
    }
}
