// The runtime's own serializer as a peer of our save code:
//   SavePeer.exe write <scenario> <out.dat>   writes a scenario with the binary formatter
//   SavePeer.exe dump <file.dat>              reads any save and prints every member
//   SavePeer.exe list                         names the scenarios
//   SavePeer.exe bench <file.dat> <reps>      times the formatter saving and loading that
//                                             file's graph in memory: "<save ms> <load ms>",
//                                             each the fastest of reps runs
// Exit code 0 on success, 1 on an error (printed to stderr), 2 on a bad command line.
using System;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

namespace Veltrane.Marlowick.Peer
{
    public static class SavePeer
    {
        public static int Main(string[] args)
        {
            try {
                if (args.Length == 3 && args[0] == "write")
                    return Write(args[1], args[2]);
                if (args.Length == 2 && args[0] == "dump")
                    return Dump(args[1]);
                if (args.Length == 3 && args[0] == "bench")
                    return Bench(args[1], int.Parse(args[2]));
                if (args.Length == 1 && args[0] == "list") {
                    Print(string.Join("\n", Scenarios.Names) + "\n");
                    return 0;
                }
            } catch (Exception e) {
                Console.Error.WriteLine(e);
                return 1;
            }
            Console.Error.WriteLine("usage: SavePeer.exe write <scenario> <out.dat> | dump <file.dat> | " +
                                    "list | bench <file.dat> <reps>");
            return 2;
        }

        static int Write(string scenario, string path)
        {
            GameData data = Scenarios.Build(scenario);
            if (data == null) {
                Console.Error.WriteLine("no scenario named " + scenario);
                return 2;
            }
            using (FileStream file = File.Create(path))
                new BinaryFormatter().Serialize(file, data);
            return 0;
        }

        static int Dump(string path)
        {
            object root;
            using (FileStream file = File.OpenRead(path)) {
                var formatter = new BinaryFormatter();
                formatter.Binder = new AnyLibraryBinder();
                root = formatter.Deserialize(file);
            }
            var data = root as GameData;
            if (data == null) {
                Console.Error.WriteLine("the root is " + (root == null ? "null" : root.GetType().FullName) +
                                        ", not a GameData");
                return 1;
            }
            Print(CanonicalDump.Of(data));
            return 0;
        }

        // The first runs also compile the formatter's code; the fastest run is the one that
        // measures the formatter itself.
        static int Bench(string path, int reps)
        {
            var formatter = new BinaryFormatter();
            formatter.Binder = new AnyLibraryBinder();
            byte[] file = File.ReadAllBytes(path);
            object root = formatter.Deserialize(new MemoryStream(file));
            double save = double.MaxValue, load = double.MaxValue;
            var clock = new System.Diagnostics.Stopwatch();
            for (int i = 0; i < reps; ++i) {
                var output = new MemoryStream(file.Length);
                clock.Restart();
                formatter.Serialize(output, root);
                clock.Stop();
                save = Math.Min(save, clock.Elapsed.TotalMilliseconds);
                var input = new MemoryStream(file);
                clock.Restart();
                formatter.Deserialize(input);
                clock.Stop();
                load = Math.Min(load, clock.Elapsed.TotalMilliseconds);
            }
            Print(save.ToString("R", System.Globalization.CultureInfo.InvariantCulture) + " " +
                  load.ToString("R", System.Globalization.CultureInfo.InvariantCulture) + "\n");
            return 0;
        }

        static void Print(string text)
        {
            using (Stream stdout = Console.OpenStandardOutput()) {
                byte[] bytes = new UTF8Encoding(false).GetBytes(text);
                stdout.Write(bytes, 0, bytes.Length);
            }
        }
    }
}
