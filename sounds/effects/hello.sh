# The parrot's "hello": two voiced glides, like a sung "hel-lo".
tone a.wav 0.22 330-420 triangle 0.1
tone b.wav 0.4 440-300 triangle 0.3
join m.wav a.wav b.wav
shape hello.wav m.wav lowpass 2500 pad 0 0.2
finish hello.wav
