/** One `<option>` per value, each labelled with the value itself (the vocabulary's texts). */
export function ValueOptions({ values }: { values: readonly string[] }) {
  return (
    <>
      {values.map((value) => (
        <option key={value} value={value}>
          {value}
        </option>
      ))}
    </>
  );
}
