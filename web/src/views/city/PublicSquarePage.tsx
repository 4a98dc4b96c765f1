import { PageNotBuilt } from '../PageNotBuilt';

export default function PublicSquarePage() {
  return <PageNotBuilt name="Public square" />;
}
