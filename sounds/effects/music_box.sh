# The music box: a plucked little waltz, about three seconds.
for n in "a 523.3" "b 659.3" "c 784.0" "d 659.3" "e 587.3" "f 698.5" "g 880.0" "h 698.5" "i 523.3"; do
  set -- $n
  tone "$1.wav" 0.33 "$2" pluck 0.3
done
join music_box.wav a.wav b.wav c.wav d.wav e.wav f.wav g.wav h.wav i.wav
finish music_box.wav
